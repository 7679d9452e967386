// The print by form 299, read back cell by cell from the workbook it fills and saves.
#include "mtdialogsfixture.h"

#include "menureq/print/form299.h"
#include "office/workbook.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/readableprint.h"
#include "templatecatalog.h"

#include <QDir>
#include <QFile>

#include <set>

namespace {

using namespace menureq::print;
using office::CellRange;

// Name of the template workbook, written into the data folder's "Шаблоны" before each test; some
// tests remove or overwrite it.
const QString kTemplate = QStringLiteral("Меню-требование№299.xlsx");

class Form299Test : public MtTest {
protected:
    void SetUp() override {
        MtTest::SetUp();
        // Stock keeping on; the institution's name holds a line break that prints as a space, and
        // the director's names print as surname and capitalised initials.
        settingsRow(QStringLiteral("VestSkl=-1, NACEN=0, INN='7701234567', okpo='12345678', "
                                   "Naim='Школа №5' || char(13,10) || 'г. Тверь', "
                                   "FamDir='Иванов', ImDir='пётр', OtchDir='Ильич'"));
        // One posted requirement: beet and milk for the young eaters and beet for the staff, all
        // in borsch at lunch, with beet priced 10 and milk 60 a kg by their batches.
        requirement = posted();
        line(requirement, {beet, young, borsch, lunch, 80, 60, 0.8, 0.6, 200});
        line(requirement, {milk, young, borsch, lunch, 200, 190, 2, 1.9, 200});
        line(requirement, {beet, staff, borsch, lunch, 100, 75, 0.2, 0.15, 250});
        batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 10);
        batch(milk, receipt(QDate(2026, 3, 2), true), store, kg, 5, 60);
        templates::WriteTemplate(settings::dataPath(QStringLiteral("Шаблоны")), kTemplate);
    }
    // Defaults of a meal menu, kind 2, printed by brutto quantities.
    Form299Inputs inputs() const {
        Form299Inputs in;
        in.dayMenuId = dayMenu;
        in.requirementId = requirement;
        in.menuTypeKind = 2;
        in.brutto = true;
        in.day = day;
        return in;
    }
    // Fills a fresh copy of the template in memory and checks its first sheet with
    // ExpectAllValuesShown; nothing is saved here, unlike ПечатьМТНовыйШаблон.
    office::Workbook filled(const Form299Inputs& in) {
        office::Workbook book =
            office::Workbook::open(settings::dataPath(QStringLiteral("Шаблоны/") + kTemplate));
        FillForm299(db(), in, book);
        ExpectAllValuesShown(book.sheet(0));
        return book;
    }
    // Saved in the user section, where the print reads layout and font settings such as ChOdin and
    // Schrif.
    static void user(const QString& key, const QString& value) {
        settings::SaveSetting(settings::SectionUser, key, value);
    }
    // Quiet set to 1 saves the print without the closing message, as the save test shows.
    core::PrintArgs args(bool quiet = false) const {
        return {{QStringLiteral("DayMenuId"), QVariant::fromValue<qlonglong>(dayMenu)},
                {QStringLiteral("RequirementId"), QVariant::fromValue<qlonglong>(requirement)},
                {QStringLiteral("Quiet"), quiet ? 1 : 0},
                {QStringLiteral("Brutto"), true}};
    }
    std::int64_t requirement = 0;
};

TEST_F(Form299Test, TheHeaderAndTheEaterTypesWithTheirTotals) {
    office::Workbook book = filled(inputs());
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Лист1"));
    // The director's surname with initials, from the settings row.
    EXPECT_EQ(s.text(2, 5), QStringLiteral("Иванов П.И."));
    // R3C17 holds the document number, the cell the saved print also selects.
    EXPECT_EQ(s.text(3, 17), QStringLiteral("7"));
    EXPECT_EQ(s.text(3, 19), QStringLiteral("10.03.2026"));
    EXPECT_EQ(s.text(4, 35), QStringLiteral("10.03.2026"));
    EXPECT_EQ(s.text(5, 35), QStringLiteral("12345678"));
    EXPECT_EQ(s.text(6, 26), QStringLiteral("Школа №5 г. Тверь"));
    EXPECT_EQ(s.text(11, 26), QStringLiteral("7701234567"));
    EXPECT_EQ(s.text(7, 3), QStringLiteral("1-4"));
    EXPECT_EQ(s.text(8, 3), QStringLiteral("Сотр"));
    // Eater counts, 10 young and 2 staff, sit in merged I:J cells.
    EXPECT_DOUBLE_EQ(s.number(7, 9), 10);
    EXPECT_DOUBLE_EQ(s.number(8, 9), 2);
    EXPECT_DOUBLE_EQ(s.number(7, 17), 12.8); // 80 g at 10 + 200 g at 60 a kg
    // The staff's 100 g of beet at 10 a kg.
    EXPECT_DOUBLE_EQ(s.number(8, 17), 1.0);
    EXPECT_EQ(s.text(9, 3), QStringLiteral("Всего"));
    // 12 = 10 + 2 eaters; 13.8 = 12.8 + 1.0.
    EXPECT_DOUBLE_EQ(s.number(9, 9), 12);
    EXPECT_DOUBLE_EQ(s.number(9, 17), 13.8);
    EXPECT_EQ(*s.mergeAt(7, 9), CellRange::of(7, 9, 7, 10));
    EXPECT_EQ(s.style(9, 20).bottom, office::BorderLine::Medium);
    EXPECT_DOUBLE_EQ(s.style(7, 3).fontSize, 8);
}

TEST_F(Form299Test, FourEaterTypesInsertARowAndMoveTheSheetDown) {
    // Two more types of 5 eaters each make four type rows, so the total moves to row 11 and one
    // row is inserted, moving everything below down one.
    for (const char* name : {"5-11", "12-18"}) {
        const auto type = eaterType(QString::fromUtf8(name), menu);
        db().execute(QStringLiteral("UPDATE type_eating SET pes=0 WHERE id=?"), {Id(type)});
        eaters(point, type, 5);
    }
    // Font sizes for a product's portion row and its all-eaters row.
    user(QStringLiteral("Schrif"), QStringLiteral("9"));
    user(QStringLiteral("Schrif2"), QStringLiteral("12"));
    office::Workbook book = filled(inputs());
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(11, 3), QStringLiteral("Всего"));
    // Whatever the rows inserted, a product's portion row takes "Schrif" and its row for all
    // eaters "Schrif2" in the output-per-day columns.
    EXPECT_EQ(s.text(24, 4), QStringLiteral("Молоко"));
    EXPECT_DOUBLE_EQ(s.style(24, 10).fontSize, 9);
    EXPECT_DOUBLE_EQ(s.style(25, 10).fontSize, 12);
    EXPECT_EQ(s.text(12, 26), QStringLiteral("7701234567"));
    EXPECT_EQ(s.text(13, 9), QStringLiteral("Обед")); // the dish block from sheet row 13
    // 10 + 2 + 5 + 5 eaters.
    EXPECT_DOUBLE_EQ(s.number(11, 9), 22);
}

TEST_F(Form299Test, DishColumnsHeadsAndProductRowsInTheTwoRowLayout) {
    // The same dish at supper, with more eaters: a column of lunch counts lunch's eaters only.
    const auto supper =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Ужин")}});
    eaters(dish(borsch, supper), young, 30);
    office::Workbook book = filled(inputs());
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(12, 9), QStringLiteral("Обед"));
    EXPECT_EQ(s.text(13, 9), QStringLiteral("Борщ"));
    EXPECT_EQ(s.text(17, 9), QStringLiteral("1-4"));
    EXPECT_EQ(s.style(17, 9).rotation, 90);
    // Row 20 numbers the columns, 4 for column 9 and c - 5 for each column after it.
    EXPECT_DOUBLE_EQ(s.number(20, 9), 4);
    EXPECT_DOUBLE_EQ(s.number(21, 9), 200);
    // 200 g output times 10 eaters.
    EXPECT_DOUBLE_EQ(s.number(22, 9), 2000);
    EXPECT_EQ(s.text(12, 10), QStringLiteral("Выход на день (дети)"));
    // Head texts of the type, issue and total columns.
    const QStringList heads = {"1-4", "Отпуск продуктов питания со склада (дети)", "1-4", "Всего"};
    EXPECT_EQ(s.text(17, 10), heads[0]);
    EXPECT_EQ(s.text(12, 11), heads[1]);
    EXPECT_EQ(s.text(12, 12), QStringLiteral("Снятие (-) добавление (+)"));
    EXPECT_EQ(s.text(17, 12), heads[2]);
    EXPECT_EQ(s.text(17, 13), heads[3]);
    EXPECT_EQ(s.text(12, 15), QStringLiteral("Цена"));
    EXPECT_EQ(s.text(12, 16), QStringLiteral("Сумма"));
    EXPECT_EQ(s.text(12, 17), QStringLiteral("Меню сотрудников"));
    EXPECT_EQ(s.text(17, 22), QStringLiteral("сумма"));
    for (int c = 10; c <= 22; ++c)
        EXPECT_DOUBLE_EQ(s.number(20, c), c - 5) << c;
    // The auxiliary rows are gone: the products start in row 23, by name.
    EXPECT_EQ(s.text(23, 4), QStringLiteral("Молоко"));
    EXPECT_EQ(s.text(25, 4), QStringLiteral("Свекла"));
    // Unit in column 8, a running number in column 3.
    EXPECT_EQ(s.text(23, 8), QStringLiteral("кг"));
    EXPECT_DOUBLE_EQ(s.number(23, 3), 1);
    EXPECT_TRUE(s.text(23, 1).isEmpty());
    EXPECT_DOUBLE_EQ(s.number(23, 9), 200);
    // The line's total, 2 kg, under the portion in a bold second row.
    EXPECT_DOUBLE_EQ(s.number(24, 9), 2);
    EXPECT_TRUE(s.style(24, 9).bold);
    EXPECT_DOUBLE_EQ(s.number(25, 9), 80); // the staff's line has no children's column
    EXPECT_DOUBLE_EQ(s.number(26, 9), 0.8);
    EXPECT_DOUBLE_EQ(s.number(23, 10), 200); // output per day of the type
    EXPECT_DOUBLE_EQ(s.number(24, 11), 2);   // issue
    EXPECT_DOUBLE_EQ(s.number(23, 15), 60);  // price
    EXPECT_DOUBLE_EQ(s.number(25, 15), 10);
    EXPECT_DOUBLE_EQ(s.number(23, 16), 12);  // 200 g at 60 a kg
    EXPECT_DOUBLE_EQ(s.number(24, 16), 120); // 2 kg at 60
    // Totals show three decimals.
    EXPECT_EQ(s.style(24, 16).numberFormat, QStringLiteral("#0.000"));
    // The price spans both rows of a product.
    EXPECT_EQ(*s.mergeAt(23, 15), CellRange::of(23, 15, 24, 15));
    // The footer follows the last product.
    EXPECT_EQ(s.text(28, 2), QStringLiteral("Бухгалтер"));
}

TEST_F(Form299Test, TheOneRowLayoutNetQuantitiesAndPlannedPrices) {
    // ChOdin 0 chooses the one-row layout, with the Schrif1 size for the quantity.
    user(QStringLiteral("ChOdin"), QStringLiteral("0"));
    user(QStringLiteral("Schrif1"), QStringLiteral("11"));
    // Milk has no planned price and beet has 15.5.
    db().execute(QStringLiteral("UPDATE products SET plpris=NULL WHERE id=?"), {Id(milk)});
    db().execute(QStringLiteral("UPDATE products SET plpris=15.5 WHERE id=?"), {Id(beet)});
    Form299Inputs in = inputs();
    in.brutto = false;
    in.priceMode = 1;
    office::Workbook book = filled(in);
    const office::Sheet& s = book.sheet(0);
    // Milk's netto total, in one cell merged over its two rows.
    EXPECT_DOUBLE_EQ(s.number(23, 9), 1.9);
    EXPECT_EQ(*s.mergeAt(23, 9), CellRange::of(23, 9, 24, 9));
    EXPECT_DOUBLE_EQ(s.style(23, 9).fontSize, 11);
    EXPECT_DOUBLE_EQ(s.number(25, 9), 0.6);
    EXPECT_TRUE(s.text(23, 15).isEmpty()); // no planned price
    EXPECT_DOUBLE_EQ(s.number(25, 15), 15.5);
    // Planned price times the netto total: 15.5 × 0.6.
    EXPECT_NEAR(s.number(25, 16), 15.5 * 0.6, 1e-9);
    EXPECT_EQ(*s.mergeAt(25, 22), CellRange::of(25, 22, 26, 22));
}

TEST_F(Form299Test, ADishOnTwoLinesOfACategoryMenuTakesItsLinesOnePerColumn) {
    // Borsch served twice at lunch, the second time to 4 young eaters, with its own 50 g beet
    // line.
    output(borsch, young, 200);
    const auto second = dish(borsch, lunch);
    eaters(second, young, 4);
    line(requirement, {beet, young, borsch, lunch, 50, 40, 0.2, 0.16, 200});
    Form299Inputs in = inputs();
    in.menuTypeKind = 1;
    office::Workbook book = filled(in);
    const office::Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(12, 9), QStringLiteral("Супы"));
    // In a category menu the head is the dish category, and the dish name spans both its columns.
    EXPECT_EQ(*s.mergeAt(13, 9), CellRange::of(13, 9, 16, 10));
    // Both columns: the output for the day by the most eaters of the type on either line.
    EXPECT_DOUBLE_EQ(s.number(22, 9), 2000);
    EXPECT_DOUBLE_EQ(s.number(22, 10), 2000);
    EXPECT_EQ(s.text(17, 10), QStringLiteral("1-4"));
    // Each line's portion in its own column: 80 g and 50 g.
    EXPECT_DOUBLE_EQ(s.number(25, 9), 80);
    EXPECT_DOUBLE_EQ(s.number(25, 10), 50);
    EXPECT_DOUBLE_EQ(s.number(26, 11), 1.0); // 0.8 + 0.2 for the day, each serving once
}

TEST_F(Form299Test, ThePrintSavesUnderAFreeNameAndSaysSoUnlessQuiet) {
    QDir().mkpath(settings::dataPath(QStringLiteral("Документы")));
    // Two prints on the same day: the first under the plain name with a message, the quiet second
    // under the next free name with " (1)".
    ПечатьМТНовыйШаблон(args());
    ПечатьМТНовыйШаблон(args(true));
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Печатная форма меню-требования выполнена и сохранена в "
                                         "файле \"Меню-требование на 10.03.2026.xlsx\".")});
    EXPECT_TRUE(QFileInfo::exists(
        settings::dataPath(QStringLiteral("Документы/Меню-требование на 10.03.2026 (1).xlsx"))));
    const office::Workbook saved = ReadablePrint(
        settings::dataPath(QStringLiteral("Документы/Меню-требование на 10.03.2026.xlsx")));
    EXPECT_EQ(saved.sheet(0).text(23, 4), QStringLiteral("Молоко"));
    EXPECT_EQ(saved.sheet(0).view().activeRow, 3); // the cursor on the number, R3C17
    EXPECT_EQ(saved.sheet(0).view().activeCol, 17);
}

TEST_F(Form299Test, RefusalsComeBeforeAnyWorkbook) {
    // Without the requirement header nothing prints.
    db().execute(QStringLiteral("DELETE FROM menutr_point"));
    ПечатьМТНовыйШаблон(args());
    // filtr 2 brings the notice before the eater check; with no eaters of any type the print stops
    // there.
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=2"));
    db().execute(QStringLiteral("UPDATE quantity_eating SET quantity=0"));
    ПечатьМТНовыйШаблон(args());
    // Without the template the notice comes again, and the print stops before writing a file.
    QFile::remove(settings::dataPath(QStringLiteral("Шаблоны/") + kTemplate));
    ПечатьМТНовыйШаблон(args());
    EXPECT_EQ(m_prompts->texts(),
              (QStringList{
                  QStringLiteral("Печать невозможна! Меню-требование не сохранено."),
                  QStringLiteral("В Меню на день установлен расчет цен по плановым ценам "
                                 "технологических карт, однако данный тип расчета цен неприменим "
                                 "для меню-требования. Расчет цен будет выполнен по плановым ценам "
                                 "продуктов."),
                  QStringLiteral("Печать невозможна! Нет активных типов довольствующихся!"),
                  QStringLiteral("В Меню на день установлен расчет цен по плановым ценам "
                                 "технологических карт, однако данный тип расчета цен неприменим "
                                 "для меню-требования. Расчет цен будет выполнен по плановым ценам "
                                 "продуктов."),
                  QStringLiteral("Шаблон Меню-требования не найден! Он должен находиться в файле "
                                 "\"Меню-требование№299.xlsx\" в папке \"Шаблоны\". Печать "
                                 "невозможна.")}));
    // No file was saved, whether Документы exists or not.
    EXPECT_TRUE(QDir(settings::dataPath(QStringLiteral("Документы"))).isEmpty() ||
                !QFileInfo::exists(settings::dataPath(QStringLiteral("Документы"))));
}

TEST_F(Form299Test, TheEaterTableGrowsPastFourRowsWithItsFormulas) {
    // With n types the total row is 7 + n, and rows past 10 are inserted.
    struct Case {
        // 0, 1 and 4 extra types on top of the two, so 2, 3 and 6 type rows; the I:J sum runs from
        // row 7 to the last type row.
        int extraTypes, totalRow;
        QString formula;
    } cases[] = {{0, 9, "SUM(I7:J8)"}, {1, 10, "SUM(I7:J9)"}, {4, 13, "SUM(I7:J12)"}};
    int added = 0;
    for (const Case& c : cases) {
        // Types are added cumulatively across the cases.
        for (; added < c.extraTypes; ++added) {
            const auto type = eaterType(QStringLiteral("Тип %1").arg(added), menu);
            eaters(point, type, 1);
        }
        office::Workbook book = filled(inputs());
        const office::Sheet& s = book.sheet(0);
        EXPECT_EQ(s.text(c.totalRow, 3), QStringLiteral("Всего")) << c.totalRow;
        EXPECT_EQ(s.formula(c.totalRow, 9), c.formula) << c.totalRow;
        // The INN stays in row 11 until the total reaches it, then sits one row below the total.
        EXPECT_EQ(s.text(std::max(11, c.totalRow + 1), 26), QStringLiteral("7701234567"));
    }
}

TEST_F(Form299Test, AStoreLimitsTheDeliveriesThatPriceAndAnUnreadableTemplateStillPrints) {
    Form299Inputs in = inputs();
    // A store with no batches gives the products no delivery price, yet they still print.
    in.storeId = storage(QStringLiteral("Пустой"));
    office::Workbook book = filled(in);
    EXPECT_DOUBLE_EQ(book.sheet(0).number(23, 15), 0);
    EXPECT_EQ(book.sheet(0).text(23, 4), QStringLiteral("Молоко"));

    // The template is overwritten with text that is not a workbook, and the print still writes
    // one, read back from the data folder itself.
    QFile damaged(settings::dataPath(QStringLiteral("Шаблоны/") + kTemplate));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("не книга");
    damaged.close();
    ПечатьМТНовыйШаблон(args(true));
    const office::Workbook saved =
        ReadablePrint(QDir(settings::dataFolder())
                          .filePath(QStringLiteral("Меню-требование на 10.03.2026.xlsx")));
    EXPECT_EQ(saved.sheet(0).name(), QStringLiteral("Лист1"));
    EXPECT_EQ(saved.sheet(0).text(23, 4), QStringLiteral("Молоко"));
}

// The codes (the date and the ОКПО), the institution and the storekeeper print whole on the
// first page across however many dish columns the table takes, with the template or without.
TEST_F(Form299Test, TheCodesStandOnTheFirstPageAcrossOfAWideTable) {
    // Its last column: a print area's first part ends it, or the first break across.
    const auto firstPageEnds = [](const office::Sheet& s) {
        // Last column of the first page: the print area's right edge, or else the printed range's,
        // cut at the first column break.
        const office::PageSetup& page = s.pageSetup();
        int last = page.printArea ? page.printArea->right : office::PrintedRange(s)->right;
        if (!page.columnBreaks.empty())
            last = std::min(last, *page.columnBreaks.begin() - 1);
        return last;
    };
    // First column of the row holding the text, or 0 when none does.
    const auto columnOf = [](const office::Sheet& s, int row, const QString& text) {
        for (const office::Sheet::Cell& c : s.rowCells(row))
            if (s.text(row, c.col) == text)
                return c.col;
        return 0;
    };
    // The storekeeper's names, printed as "Петров О.".
    settingsRow(QStringLiteral("FamK='Петров', ImK='олег'"));
    int added = 0;
    // 8, 14 and 20 dishes in all, added on top of each other, each a soup card with 10 young
    // eaters and a 50 g beet line.
    for (const int dishes : {8, 14, 20}) {
        for (; added < dishes; ++added) {
            const auto card = this->card(QStringLiteral("Блюдо %1").arg(added), soups);
            eaters(dish(card, lunch), young, 10);
            line(requirement, {beet, young, card, lunch, 50, 40, 0.5, 0.4, 150});
        }
        for (const bool withTemplate : {true, false}) {
            const QString templatePath = settings::dataPath(QStringLiteral("Шаблоны/") + kTemplate);
            // Without a readable template the print builds the sheet itself, and the same checks
            // hold.
            if (!withTemplate) {
                QFile damaged(templatePath);
                ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
                damaged.write("не книга");
            }
            const QString path =
                QDir(settings::dataFolder())
                    .filePath(QStringLiteral("Меню-требование на 10.03.2026.xlsx"));
            // Removed first, so each print takes the plain name rather than the next free one.
            QFile::remove(path);
            ПечатьМТНовыйШаблон(args(true));
            // Written back, so the next pass starts with a readable template.
            templates::WriteTemplate(settings::dataPath(QStringLiteral("Шаблоны")), kTemplate);
            const office::Workbook saved = ReadablePrint(path);
            const office::Sheet& s = saved.sheet(0);
            const QString where =
                QStringLiteral("%1 dishes%2")
                    .arg(dishes)
                    .arg(withTemplate ? QString() : QStringLiteral(", no template"));
            // Printed on the A4 paper its pages are measured on, not on a spreadsheet's own.
            EXPECT_EQ(s.pageSetup().paperSize, 9) << where.toStdString();
            const int last = firstPageEnds(s);
            const int date = columnOf(s, 4, QStringLiteral("10.03.2026"));
            const int okpo = columnOf(s, 5, QStringLiteral("12345678"));
            // The date stands beyond column 20, and both codes share one column.
            EXPECT_GT(date, 20) << where.toStdString();
            EXPECT_EQ(okpo, date) << where.toStdString();
            const office::CellRange code =
                s.mergeAt(4, date).value_or(office::CellRange::cell(4, date));
            // The whole merged code cell fits on the first page.
            EXPECT_LE(code.right, last) << where.toStdString();
            // Only the template carries these labels, each to the left of its code.
            if (withTemplate) {
                EXPECT_LE(columnOf(s, 1, QStringLiteral("Форма № 299")), last)
                    << where.toStdString();
                EXPECT_LT(columnOf(s, 4, QStringLiteral("Дата")), date) << where.toStdString();
                EXPECT_LT(columnOf(s, 5, QStringLiteral("по ОКПО")), date) << where.toStdString();
            }
            // Row 10 holds the storekeeper; 0 would mean the name was not printed.
            const int keeper = columnOf(s, 10, QStringLiteral("Петров О."));
            EXPECT_GT(keeper, 0) << where.toStdString();
            EXPECT_LE(s.mergeAt(10, keeper).value_or(office::CellRange::cell(10, keeper)).right,
                      last)
                << where.toStdString();
        }
    }
}

TEST_F(Form299Test, WithoutStockKeepingThePriceModesArePlannedPrices) {
    // Stock keeping off, with every product planned at 20.
    settingsRow(QStringLiteral("VestSkl=0"));
    db().execute(QStringLiteral("UPDATE products SET plpris=20"));
    QDir().mkpath(settings::dataPath(QStringLiteral("Документы")));
    // filtr 0 and 1 both print; the second save takes " (1)".
    for (int filtr : {0, 1}) {
        db().execute(QStringLiteral("UPDATE day_menu SET filtr=?"), {filtr});
        ПечатьМТНовыйШаблон(args(true));
    }
    EXPECT_EQ(m_prompts->texts().size(), 1); // the notice, for planned card prices only
    for (const char* name :
         {"Меню-требование на 10.03.2026.xlsx", "Меню-требование на 10.03.2026 (1).xlsx"}) {
        const office::Workbook saved = ReadablePrint(
            settings::dataPath(QStringLiteral("Документы/") + QString::fromUtf8(name)));
        // Each print prices milk at its planned 20.
        EXPECT_DOUBLE_EQ(saved.sheet(0).number(23, 15), 20) << name;
    }
}

} // namespace
