// The spreadsheet import window: choosing and reading the workbook, the list, its sort,
// and the two buttons as the user meets them.
#include "exchangefixture.h"

#include "exchange/frmimport.h"
#include "exchange/sheetrows.h"
#include "exchange/windows.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "core/windowregistry.h"
#include "office/workbook.h"
#include "refbooks/namedcommands.h"
#include "settings/appsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>

using namespace exchange;

// Stands in for the file dialog and the status bar, so each window test runs without a user and
// can check what the window would have shown.
class ImportWindowTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The chooser records each call with the folder and filter index it was shown, then hands
        // back whatever chosen holds; nullopt plays a cancelled dialog.
        SetWorkbookChooser([this](const QString& folder, int filter) {
            ++chooserCalls;
            shownFolder = folder;
            shownFilter = filter;
            return chosen;
        });
        // The earlier sink is kept for TearDown to restore. Status texts pile up over the whole
        // test, which is why the checks read them from the end.
        previousSink = core::SetStatusTextSink([this](const QString& t) { statusTexts << t; });
    }
    void TearDown() override {
        // Both hooks capture this, so they are reset before the fixture is destroyed and no later
        // test calls into it.
        SetWorkbookChooser({});
        core::SetStatusTextSink(previousSink);
        ExchangeTest::TearDown();
    }

    // A workbook saved into the data folder, as a user's file would be.
    QString save(office::Workbook& book, const QString& name) {
        const QString path = data.file(name);
        book.save(path);
        return path;
    }
    void choose(const QString& path, int filter = 1) { chosen = ChosenWorkbook{path, filter}; }

    // The texts of one list column, top to bottom as shown.
    static QStringList column(const frmImport& window, int column) {
        QStringList texts;
        for (int r = 0; r < window.list()->rowCount(); ++r)
            texts << window.list()->text(r, column);
        return texts;
    }
    // The earlier selection is cleared first, and each index in column 1 is selected with the Rows
    // flag so that its whole row is marked.
    static void select(frmImport& window, std::initializer_list<int> rows) {
        auto* selection = window.list()->selectionModel();
        selection->clear();
        for (int r : rows)
            selection->select(window.list()->model()->index(r, 1),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::optional<ChosenWorkbook> chosen;
    int chooserCalls = 0;
    QString shownFolder;
    int shownFilter = 0;
    QStringList statusTexts;
    core::StatusTextSink previousSink;
};

TEST_F(ImportWindowTest, LoadingThatEndsWithoutAWindowSaysWhy) {
    office::Workbook wrongSheet;
    // The only sheet has a name the stock mode does not accept, so that case stops at the sheet
    // check after the file was read.
    wrongSheet.sheet(0).setName(QStringLiteral("по приходам"));
    const QString noStockSheet = save(wrongSheet, QStringLiteral("остатки.xlsx"));
    // Plain text under an .xlsx name: a file name is given, but the file cannot be read as a
    // workbook.
    const QString damaged = writeFile(QStringLiteral("Импорт/сломанная.xlsx"), "не книга");
    struct Case {
        const char* what;
        int mode;
        std::optional<ChosenWorkbook> answer;
        int chooserCalls;
        QString message; // the start of the one message shown; empty for none
    };
    // Only the case labelled a mode without a profile gets no chooser call, so that check runs
    // before the dialog; every other case asks once.
    const Case cases[] = {
        {"a mode without a profile", 69, ChosenWorkbook{damaged, 1}, 0,
         "Для этого справочника импорт из электронной таблицы не предусмотрен."},
        {"the dialog cancelled", 0, std::nullopt, 1, ""},
        {"a blank file name", 0, ChosenWorkbook{"   ", 2}, 1, "Не было выбрано имя файла."},
        {"a file that is no workbook", 0, ChosenWorkbook{damaged, 1}, 1,
         "Файл \"сломанная.xlsx\" не является книгой Excel."},
        {"stock without its sheet", 19, ChosenWorkbook{noStockSheet, 1}, 1,
         "Импорт возможен только со вкладки \"По приходам\"."},
    };
    for (const Case& c : cases) {
        // Prompts, the chooser count and the chosen answer are reset for each case, so every
        // expectation sees only its own window.
        prompts->clear();
        chooserCalls = 0;
        chosen = c.answer;
        // Set to "3" before each window, so a case that leaves the setting alone can be told from
        // one that rewrote it.
        settings::SaveSetting(settings::SectionUser, QStringLiteral("frmImpFltr"), "3");
        frmImport window(ImportWindowRequest{c.mode, 0, QString()});
        // Every case here ends without a window, so Form_Load answers false each time.
        EXPECT_FALSE(window.Form_Load()) << c.what;
        EXPECT_EQ(chooserCalls, c.chooserCalls) << c.what;
        const QStringList texts = prompts->texts();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(texts.size(), 1) << c.what;
            EXPECT_TRUE(texts.first().startsWith(c.message)) << texts.first().toStdString();
        }
        // Only a chosen file changes the remembered file type.
        const bool named = c.answer && !c.answer->path.trimmed().isEmpty() && c.chooserCalls;
        EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("frmImpFltr")),
                  named ? QString::number(c.answer->filterIndex) : QStringLiteral("3"))
            << c.what;
    }
}

TEST_F(ImportWindowTest, StockWorkbookFromLoadToImport) {
    // Four products are known, but the sheet also lists Крахмал, which is not among them; the
    // check is expected to reject that row.
    const std::int64_t store =
        insert(QStringLiteral("STORAGES"), {{QStringLiteral("name"), QStringLiteral("Склад №2")}});
    for (const char* name : {"Мука", "Сахар", "Соль", "Масло"})
        insert(QStringLiteral("products"), {{QStringLiteral("pname"), QString::fromUtf8(name)}});
    insert(QStringLiteral("ed_izmer"), {{QStringLiteral("ename"), QStringLiteral("кг")}});

    office::Workbook book;
    // The first sheet holds only a summary, so reading must find the stock sheet by its name
    // rather than take the first sheet.
    book.sheet(0).setValue(1, 1, QStringLiteral("Сводка"));
    office::Sheet& sheet = book.addSheet(StockSheetName());
    sheet.setValue(1, 1, QStringLiteral("Остатки на 01.03.2026"));
    const QStringList header = {"Продукт",    "Ед.изм.",        "Количество",
                                "Цена, руб.", "Реализовать до", "Дата поставки"};
    for (qsizetype c = 0; c < header.size(); ++c)
        sheet.setValue(3, static_cast<int>(c) + 1, header[c]);
    // The empty entry at index 3 leaves sheet row 7 blank inside the data range. It must not
    // become a list row, so six entries give five rows.
    const char* products[] = {"Сахар", "Мука", "Крахмал", "", "Соль", "Масло"};
    for (int i = 0; i < 6; ++i) {
        const int row = 4 + i;
        if (*products[i] == '\0')
            continue; // a blank row inside the range: no list row
        sheet.setValue(row, 1, QString::fromUtf8(products[i]));
        sheet.setValue(row, 2, QStringLiteral("кг"));
        // The quantity is 10.125 + i, e.g. 10.125 for Сахар at i = 0 and 15.125 for Масло at i =
        // 5.
        sheet.setValue(row, 3, 10.0 + i + 0.125);
        // The price goes in as text with a decimal comma, not as a number.
        sheet.setEntry(row, 4, QStringLiteral("55,5"));
        sheet.setDate(row, 5, QDate(2026, 12, 31));
        sheet.setDate(row, 6, QDate(2026, 3, 1));
    }
    // Filter index 2 is the answer, and it is what frmImpFltr must hold afterwards, although the
    // chooser itself was shown index 1.
    choose(save(book, QStringLiteral("Остатки.xlsx")), 2);

    frmImport window(ImportWindowRequest{19, store, QString()});
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(shownFilter, 1);
    // The remembered location is the folder of the chosen workbook, not the file path.
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("frmImpFile")),
              QFileInfo(chosen->path).absolutePath());
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("frmImpFltr")), "2");
    // Five rows are counted here, the blank sheet row having been skipped.
    EXPECT_EQ(window.label()->text(), QStringLiteral("Строк: 5. Требуется проверка качества "
                                                     "данных. Нажмите кнопку \"Проверка\"."));
    EXPECT_EQ(statusTexts.value(statusTexts.size() - 1),
              QStringLiteral("Данные загружены в окно диалога."));
    // 10.125 shows as "10,12": a comma and two decimals. No "13,12" appears, because i = 3 was the
    // blank row.
    EXPECT_EQ(column(window, 3), (QStringList{"10,12", "11,12", "12,12", "14,12", "15,12"}));
    EXPECT_EQ(window.list()->text(0, 5), QStringLiteral("31.12.2026"));

    // Sorted by product, descending: the check must remove the rows the user sees rejected.
    window.Спр_ColumnClick(2);
    // The direction of the first click is not assumed. A second click is made only when it sorted
    // ascending, so the list ends descending either way.
    if (window.list()->header()->sortIndicatorOrder() == Qt::AscendingOrder)
        window.Спр_ColumnClick(2);
    EXPECT_EQ(column(window, 1), (QStringList{"Соль", "Сахар", "Мука", "Масло", "Крахмал"}));
    // The check drops Крахмал, the product missing from the database, and keeps the other four in
    // the order shown.
    window.CheckIt_Click();
    EXPECT_EQ(window.label()->text(), QStringLiteral("Строк к добавлению: 4"));
    EXPECT_EQ(column(window, 1), (QStringList{"Соль", "Сахар", "Мука", "Масло"}));
    EXPECT_EQ(statusTexts.mid(statusTexts.size() - 2),
              (QStringList{"Идет проверка данных.", "Проверка завершена."}));

    // Rows 1 and 3 of Соль, Сахар, Мука, Масло are Сахар and Масло, so only those two are
    // imported.
    select(window, {1, 3});
    window.OKButton_Click();
    EXPECT_TRUE(window.imported());
    EXPECT_EQ(prompts->texts(), QStringList{"Импортировано строк: 2."});
    EXPECT_EQ(statusTexts.mid(statusTexts.size() - 2),
              (QStringList{"Идет импорт данных.", "Импорт завершен."}));
    // Each imported row lands in the chosen store with status -1. The quantity is stored as the
    // list shows it (10.12, not 10.125), and rddate holds the delivery-date column, not the
    // sell-by date.
    EXPECT_EQ(values(QStringLiteral("SELECT p.pname || ' ' || s.quantity || ' ' || s.rddate FROM "
                                    "storage s JOIN products p ON p.id = s.id_product WHERE "
                                    "s.IDSS = ? AND s.status = -1 ORDER BY s.id"),
                     {db::Value(static_cast<long long>(store))}),
              (QStringList{"Сахар 10.12 2026-03-01", "Масло 15.12 2026-03-01"}));
}

TEST_F(ImportWindowTest, TheColumnSortIsKeptForTheRun) {
    office::Workbook book;
    book.sheet(0).setValue(1, 1, QStringLiteral("Наименование"));
    book.sheet(0).setValue(1, 2, QStringLiteral("Краткое наименование"));
    // The sheet order is Бета, Альфа, Гамма for long names and А, В, Б for short ones, so every
    // sort gives an order that differs from the sheet's.
    const char* rows[][2] = {{"Бета", "А"}, {"Альфа", "В"}, {"Гамма", "Б"}};
    for (int i = 0; i < 3; ++i) {
        book.sheet(0).setValue(2 + i, 1, QString::fromUtf8(rows[i][0]));
        book.sheet(0).setValue(2 + i, 2, QString::fromUtf8(rows[i][1]));
    }
    choose(save(book, QStringLiteral("витамины.xlsx")));
    auto order = [](const frmImport& w) { return w.list()->header()->sortIndicatorOrder(); };

    Qt::SortOrder kept;
    {
        frmImport window(ImportWindowRequest{13, 0, QString()});
        ASSERT_TRUE(window.Form_Load());
        window.Спр_ColumnClick(1); // the hidden sort column: nothing happens
        EXPECT_EQ(column(window, 1), (QStringList{"Бета", "Альфа", "Гамма"}));
        // As the checks here show, click 2 sorts list column 1 and click 3 sorts list column 2.
        window.Спр_ColumnClick(2);
        const Qt::SortOrder first = order(window);
        window.Спр_ColumnClick(2); // the same column again reverses
        EXPECT_NE(order(window), first);
        // The expected order follows the direction actually shown, since the test does not fix
        // which way the first click sorts.
        EXPECT_EQ(column(window, 1), order(window) == Qt::AscendingOrder
                                         ? QStringList({"Альфа", "Бета", "Гамма"})
                                         : QStringList({"Гамма", "Бета", "Альфа"}));
        kept = order(window);
        window.Спр_ColumnClick(3); // another column keeps the direction
        EXPECT_EQ(order(window), kept);
    }
    // A new window on the same mode: the earlier window's sort column and direction carry over, so
    // clicking that column again reverses the kept direction.
    frmImport again(ImportWindowRequest{13, 0, QString()});
    ASSERT_TRUE(again.Form_Load());
    again.Спр_ColumnClick(3); // the column sorted last, clicked again: reversed
    EXPECT_NE(order(again), kept);
    EXPECT_EQ(column(again, 2), order(again) == Qt::AscendingOrder ? QStringList({"А", "Б", "В"})
                                                                   : QStringList({"В", "Б", "А"}));
}

TEST_F(ImportWindowTest, NormsTakeTheChosenGroupAndAFailedImportKeepsTheRows) {
    // One product and one eater type with short name У, matching the sheet's Продукт and Тип
    // columns.
    insert(QStringLiteral("products"), {{QStringLiteral("pname"), QStringLiteral("Рис")}});
    insert(QStringLiteral("type_eating"), {{QStringLiteral("ename"), QStringLiteral("Ученики")},
                                           {QStringLiteral("shname"), QStringLiteral("У")}});
    office::Workbook book;
    const std::vector<QStringList> cells = {
        {"Группа", "Продукт", "Норма", "Тип"}, {"", "Рис", "30", "У"}, {"Крупы", "Рис", "25", "У"}};
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c)
            book.sheet(0).setEntry(static_cast<int>(r) + 1, static_cast<int>(c) + 1, cells[r][c]);
    choose(save(book, QStringLiteral("нормы.xlsx")));
    // Fires on the Крупы row (norm 25). json() on a group name that is not JSON raises an error
    // after the insert, and the test expects the whole run to fail because of it.
    database().execute(
        QStringLiteral("CREATE TRIGGER break_norms AFTER INSERT ON norms WHEN NEW.norm = 25 "
                       "BEGIN SELECT json(NEW.gname); END"));

    frmImport window(ImportWindowRequest{8, 0, QStringLiteral("Зерновые")});
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(column(window, 1), (QStringList{"Зерновые", "Крупы"}));
    window.OKButton_Click();
    // Nothing is written and the window keeps both rows, so the user can try again.
    EXPECT_FALSE(window.imported());
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().startsWith(
        QStringLiteral("Импорт не выполнен, в базу данных ничего не записано: ")));
    EXPECT_EQ(count(QStringLiteral("norms")), 0);
    EXPECT_EQ(window.list()->rowCount(), 2);

    // A row the database refuses is left out, counted apart and explained.
    database().execute(QStringLiteral("DROP TRIGGER break_norms"));
    // RAISE(ABORT) before the insert refuses only that row. The import goes on, counts the row
    // apart and quotes the trigger's message as the reason.
    database().execute(
        QStringLiteral("CREATE TRIGGER refuse_norms BEFORE INSERT ON norms WHEN NEW.norm = 25 "
                       "BEGIN SELECT RAISE(ABORT, 'норма не принимается'); END"));
    prompts->clear();
    // The same window imports again from the rows it kept after the failed run.
    window.OKButton_Click();
    EXPECT_TRUE(window.imported());
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_EQ(prompts->texts().first(),
              QStringLiteral("Импортировано строк: 1.\nНе записано строк: 1. Причина: норма не "
                             "принимается."));
    EXPECT_EQ(values(QStringLiteral("SELECT gname FROM norms")), QStringList{"Зерновые"});
}

TEST_F(ImportWindowTest, TheReferenceBookCommandImportsIntoItsModeAndStore) {
    // The command needs the registered windows to open frmImport, which the timer below then finds
    // as the active modal widget.
    RegisterWindows();
    const std::int64_t store =
        insert(QStringLiteral("STORAGES"), {{QStringLiteral("name"), QStringLiteral("Склад №2")}});
    insert(QStringLiteral("products"), {{QStringLiteral("pname"), QStringLiteral("Рис")}});
    insert(QStringLiteral("ed_izmer"), {{QStringLiteral("ename"), QStringLiteral("кг")}});
    insert(QStringLiteral("type_eating"), {{QStringLiteral("ename"), QStringLiteral("Ученики")},
                                           {QStringLiteral("shname"), QStringLiteral("У")}});
    // The reference-book window: its filter has the norm group or the store chosen.
    QWidget source;
    auto* filter = new QComboBox(&source);
    filter->setObjectName(QStringLiteral("Cm1"));
    filter->addItems({QStringLiteral("Крупы"), QStringLiteral("Мучные")});
    // The second item, Мучные, is current; mode 8 must use it as the group for the workbook row
    // whose group is blank.
    filter->setCurrentIndex(1);
    core::WindowHost host;
    // The host reports this widget as the active child, and that is where the command finds the
    // Cm1 filter.
    host.activeChild = [&source] { return &source; };
    core::SetWindowHost(host);

    office::Workbook book;
    // One sheet carries the columns of both modes and bears the stock sheet's name, so the same
    // workbook serves mode 8 and mode 19.
    const std::vector<QStringList> cells = {
        {"Группа", "Продукт", "Норма", "Тип", "Ед.изм.", "Количество", "Цена, руб.",
         "Реализовать до", "Дата поставки"},
        {"", "Рис", "30", "У", "кг", "2", "80", "31.12.2026", "01.03.2026"}};
    book.sheet(0).setName(StockSheetName());
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c)
            book.sheet(0).setEntry(static_cast<int>(r) + 1, static_cast<int>(c) + 1, cells[r][c]);
    choose(save(book, QStringLiteral("книга.xlsx")));

    for (int mode : {8, 19}) {
        core::globals().WindowMode = mode;
        core::globals().ImportStoreId = store;
        // Queued with zero delay, this runs only once the modal dialog's event loop is going, and
        // it presses OK; without it RunCommand would wait for a user.
        QTimer::singleShot(0, [] {
            if (auto* window = dynamic_cast<frmImport*>(QApplication::activeModalWidget()))
                window->OKButton_Click();
        });
        // Each mode's import prompts its own row count, hence the two identical texts checked
        // below.
        EXPECT_TRUE(core::RunCommand(refbooks::commands::ImportReferenceRows())) << mode;
    }
    // Cleared before the checks, so the host no longer hands out the local widget that is about to
    // go out of scope.
    core::ClearWindowHost();
    EXPECT_EQ(prompts->texts(),
              (QStringList{"Импортировано строк: 1.", "Импортировано строк: 1."}));
    // The blank group came from the combo box's current item, not from the workbook.
    EXPECT_EQ(values(QStringLiteral("SELECT gname FROM norms")), QStringList{"Мучные"});
    // Mode 19 put its single row into the store given through ImportStoreId.
    EXPECT_EQ(count(QStringLiteral("storage"), QStringLiteral("IDSS = ?"),
                    {db::Value(static_cast<long long>(store))}),
              1);
}
