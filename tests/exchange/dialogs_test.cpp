// The card-import dialog, the export parameters window, the fill progress window and the
// resources copied into the data folder.
#include "exchangefixture.h"

#include "exchange/frm1c.h"
#include "exchange/impcar.h"

#include "core/globals.h"
#include "database/frmbar.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "settings/datafolderresources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

using namespace exchange;

namespace {

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Every test starts with one category, one kind of culinary processing and two types of eaters in
// the database. It also gets a recipe document and a dialog prepared from its second root child,
// the recipe element.
class ImpCarTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The category is stored in mixed case while the recipe gives it in capitals, so the match
        // has to ignore letter case.
        insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), QStringLiteral("Напитки")}});
        insert(QStringLiteral("type_culinary"),
               {{QStringLiteral("cname"), QStringLiteral("Варка")}});
        pupils = insert(QStringLiteral("type_eating"),
                        {{QStringLiteral("shname"), QStringLiteral("Учащиеся")}});
        staff = insert(QStringLiteral("type_eating"),
                       {{QStringLiteral("shname"), QStringLiteral("Сотрудники")}});
        // The recipe has two weight blocks: "Общая" and "Учащиеся", whose first output "200,4"
        // uses a comma as the decimal sign. Its collection, held in namesh, and its sub-type have
        // no rows in the database.
        document = xml(QStringLiteral(
            R"(<entities><title/><recipe><name>Чай с лимоном</name><number>12</number>
            <numrec>301</numrec><type>НАПИТКИ</type><sub-type>Заваривание</sub-type>
            <author><namev>Сборник</namev><city/><namesh>178 блюд</namesh></author>
            <weight><type>Общая</type><output1>250</output1><output2>10</output2><output3>5</output3></weight>
            <weight><type>Учащиеся</type><output1>200,4</output1><output2>7</output2><output3>0</output3></weight>
        </recipe></entities>)"));
        freshDialog();
    }
    // Each call replaces the dialog and prepares it from the current `document`. A test that
    // changes `document` must call this again before it checks anything.
    void freshDialog() {
        dialog = std::make_unique<ImpCar>();
        PrepareCardImportDialog(*dialog, database(), ChildAt(document->root(), 1));
        dialog->show();
    }
    // The dialog is destroyed before the base TearDown, so it is gone before the fixture's own
    // cleanup runs.
    void TearDown() override {
        dialog.reset();
        ExchangeTest::TearDown();
    }
    static void choose(QComboBox* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }

    // These hold the ids returned by the inserts. The tests compare them against tab data and the
    // output rows handed back.
    std::int64_t pupils = 0, staff = 0;
    std::unique_ptr<XmlDocument> document;
    std::unique_ptr<ImpCar> dialog;
};

TEST_F(ImpCarTest, PreparedFromTheDatabaseAndTheRecipe) {
    EXPECT_EQ(dialog->Text3->text(), QStringLiteral("Чай с лимоном"));
    EXPECT_EQ(dialog->Text2->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->Text6->text(), QStringLiteral("301"));
    // The category exists (letter case aside); the collection and the kind are new rows.
    EXPECT_EQ(dialog->Combo4->currentText(), QStringLiteral("Напитки"));
    // The label stays empty when the category matched an existing row.
    EXPECT_EQ(dialog->Label10->text(), QString());
    EXPECT_EQ(dialog->Combo2->currentText(), QStringLiteral("Заваривание"));
    // The id 0 marks the kind as one typed from the recipe rather than one picked from the
    // database.
    EXPECT_EQ(dialog->Combo2->currentData().toLongLong(), 0);
    EXPECT_EQ(dialog->Label6->text(), QStringLiteral("Новый вид"));
    EXPECT_EQ(dialog->Label5->text(), QStringLiteral("Новый сборник"));
    // One tab per type of eaters of the database, each row on the XML type of its name.
    ASSERT_EQ(dialog->TabStrip1->count(), 2);
    EXPECT_EQ(dialog->TabStrip1->tabData(1).toLongLong(), staff);
    EXPECT_EQ(dialog->Cmm1[0]->currentText(), QStringLiteral("Учащиеся"));
    // "200,4" is shown as "200", so the fraction of the first output does not reach the field.
    EXPECT_EQ(dialog->Text1[0]->text(), QStringLiteral("200"));
    EXPECT_EQ(dialog->Text4[0]->text(), QStringLiteral("7"));
    // "Сотрудники" matches no weight type by name, so its row falls back to the "Общая" block.
    EXPECT_EQ(dialog->Cmm1[1]->currentText(), QStringLiteral("Общая"));
    EXPECT_EQ(dialog->Text1[1]->text(), QStringLiteral("250"));
    // Switching tabs shows exactly the row of the chosen tab.
    EXPECT_TRUE(dialog->Cmm1[0]->isVisible());
    EXPECT_FALSE(dialog->Text5[1]->isVisible());
    dialog->TabStrip1->setCurrentIndex(1);
    EXPECT_FALSE(dialog->Cmm1[0]->isVisible());
    EXPECT_TRUE(dialog->Text5[1]->isVisible());
    // Choosing an XML type in one row fills that row's outputs only.
    choose(dialog->Cmm1[1], QStringLiteral("Учащиеся"));
    EXPECT_EQ(dialog->Text1[1]->text(), QStringLiteral("200"));
    EXPECT_EQ(dialog->Text1[0]->text(), QStringLiteral("200"));
    EXPECT_EQ(dialog->Text5[1]->text(), QStringLiteral("0"));
}

// Names longer than their boxes are shown from their first letter, not scrolled to their end.
TEST_F(ImpCarTest, LongNamesAreShownFromTheirStart) {
    const QString category =
        QStringLiteral("Блюда из круп, молочные и яичные, запеканки и пудинги");
    const QString name = QStringLiteral("Каша манная молочная жидкая с маслом сливочным и сахаром");
    insert(QStringLiteral("type_meal"), {{QStringLiteral("tname"), category}});
    document = xml(QStringLiteral("<entities><title/><recipe><name>") + name +
                   QStringLiteral("</name><type>") + category +
                   QStringLiteral("</type><sub-type>Приготовление на пару в пароконвектомате "
                                  "с увлажнением</sub-type></recipe></entities>"));
    freshDialog();
    // Processing events lets layout and sizing settle before widths and cursor positions are read.
    QApplication::processEvents();
    ASSERT_EQ(dialog->Combo4->currentText(), category);
    ASSERT_GT(dialog->Combo4->fontMetrics().horizontalAdvance(category),
              dialog->Combo4->lineEdit()->width());
    for (QLineEdit* edit :
         {dialog->Combo4->lineEdit(), dialog->Combo2->lineEdit(), dialog->Text3}) {
        SCOPED_TRACE(edit->text().toStdString());
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
}

TEST_F(ImpCarTest, OkChecksInOrderAndHandsBackTheParameters) {
    struct {
        const char* title;
        std::function<void(ImpCar&)> change;
        QString message;
        QString focus; // objectName of the field that gets the focus, or the tab index
    } cases[] = {
        {"no name",
         [](ImpCar& d) {
             // Both fields are cleared so that the name check is shown to run before the number
             // check. Only the name message may appear.
             d.Text3->clear();
             d.Text2->clear();
         },
         QStringLiteral("Обязательно заполните название технологической карты."),
         QStringLiteral("Text3")},
        {"no number", [](ImpCar& d) { d.Text2->clear(); },
         QStringLiteral("Обязательно заполните номер технологической карты."),
         QStringLiteral("Text2")},
        {"a typed collection",
         [](ImpCar& d) { d.Combo1->setEditText(QStringLiteral("Мой сборник")); },
         QStringLiteral("Обязательно выберите сборник рецептур."), QStringLiteral("Combo1")},
        {"no category", [](ImpCar& d) { d.Combo4->setCurrentIndex(0); },
         QStringLiteral("Обязательно выберите категорию блюд."), QStringLiteral("Combo4")},
        {"no kind", [](ImpCar& d) { d.Combo2->setCurrentIndex(0); },
         QStringLiteral("Обязательно выберите вид кулинарной обработки."),
         QStringLiteral("Combo2")},
        {"a second output that is empty", [](ImpCar& d) { d.Text1[1]->clear(); },
         QStringLiteral("Выход блюда должен быть больше нуля."), QStringLiteral("tab 1")},
        {"an output of text", [](ImpCar& d) { d.Text1[0]->setText(QStringLiteral("много")); },
         QStringLiteral("Выход блюда должен быть больше нуля."), QStringLiteral("tab 0")},
        {"a negative output", [](ImpCar& d) { d.Text1[0]->setText(QStringLiteral("-5")); },
         QStringLiteral("Выход блюда должен быть больше нуля."), QStringLiteral("tab 0")},
    };
    // Each case gets a fresh dialog and a reset flag. Each Ok must then show exactly one prompt,
    // leave the flag at 0 and keep the dialog open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        freshDialog();
        core::globals().ChangedFlag = 0;
        c.change(*dialog);
        // Cases expecting "tab 0" start on tab 1, and every other case starts on tab 0. This
        // proves that Ok switches to the tab of the failing row rather than staying where it was.
        dialog->TabStrip1->setCurrentIndex(c.focus == QStringLiteral("tab 0") ? 1 : 0);
        prompts->clear();
        dialog->Ok_Click();
        EXPECT_EQ(prompts->texts(), QStringList({c.message}));
        EXPECT_EQ(core::globals().ChangedFlag, 0);
        EXPECT_TRUE(dialog->isVisible());
        if (c.focus.startsWith(QStringLiteral("tab ")))
            EXPECT_EQ(dialog->TabStrip1->currentIndex(), c.focus.back().digitValue());
        else
            EXPECT_EQ(dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString(),
                      c.focus);
    }
    freshDialog();
    prompts->clear();
    // "12,5" is accepted as 12.5. An empty second output is not rejected: only the first output of
    // each row is checked to be greater than zero, and an empty second output is handed back as 0.
    dialog->Text1[0]->setText(QStringLiteral("12,5"));
    dialog->Text4[1]->clear();
    // Ctrl+Enter anywhere is OK.
    press(dialog->Text6, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    // A flag of -1 marks an accepted dialog, and the flag stays 0 when validation fails or on
    // Escape.
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_FALSE(dialog->isVisible());
    const CardImportParameters& p = cardImportParameters();
    EXPECT_EQ(p.CardName, QStringLiteral("Чай с лимоном"));
    // RecipeNumber comes from Text6, which holds numrec, and not from Text2, which holds the
    // number.
    EXPECT_EQ(p.RecipeNumber, QStringLiteral("301"));
    EXPECT_EQ(p.CollectionName, QStringLiteral("178 блюд"));
    // The id -1 marks a collection that has no row yet and will be created under CollectionName.
    EXPECT_EQ(p.CollectionId, -1);
    // An existing category is handed back by id only, so its name is left empty.
    EXPECT_EQ(p.CategoryName, QString());
    EXPECT_EQ(p.CategoryId, 1);
    EXPECT_EQ(p.CulinaryKindName, QStringLiteral("Заваривание"));
    ASSERT_EQ(p.Outputs.size(), 2u);
    EXPECT_EQ(p.Outputs[0].TypeEatingId, pupils);
    EXPECT_DOUBLE_EQ(p.Outputs[0].Output1, 12.5);
    EXPECT_EQ(p.Outputs[1].TypeEatingId, staff);
    EXPECT_DOUBLE_EQ(p.Outputs[1].Output2, 0);
}

TEST_F(ImpCarTest, EnterMovesOnAndEscapeCloses) {
    // The window is activated so that setFocus and the key presses move the focus within it.
    dialog->activateWindow();
    const std::vector<QWidget*> order = {dialog->Text3,    dialog->Text2,    dialog->Text6,
                                         dialog->Combo1,   dialog->Combo4,   dialog->Combo2,
                                         dialog->Cmm1[0],  dialog->Text1[0], dialog->Text4[0],
                                         dialog->Text5[0], dialog->Ok};
    dialog->Text3->setFocus();
    // Return is pressed on every widget except the last. Pressing it on Ok would accept and close
    // the dialog.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_EQ(dialog->focusWidget(), order[i]) << i;
        press(order[i], Qt::Key_Return);
    }
    EXPECT_EQ(dialog->focusWidget(), dialog->Ok);
    dialog->Cancel->setFocus();
    // Enter on Cancel does not close the dialog. It wraps the focus back to the first field.
    press(dialog->Cancel, Qt::Key_Enter);
    EXPECT_EQ(dialog->focusWidget(), dialog->Text3);
    core::globals().ChangedFlag = 0;
    // Escape closes the dialog without touching the flag, unlike an accepted Ok, which sets it to
    // -1.
    press(dialog->Text3, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(core::globals().ChangedFlag, 0);
}

class Frm1cTest : public ExchangeTest {
protected:
    void stockKeeping(bool on) {
        // The VestSkl flag of INF decides which export kinds can be chosen in the window.
        database().execute(QStringLiteral("UPDATE INF SET VestSkl = ?"), {db::Value::fromBool(on)});
    }
    static QString stored(const QString& key) {
        return settings::GetSetting(settings::SectionSettings, key);
    }
    // Each check box becomes "1" or "0" for its tick, with "x" appended when it is disabled. For
    // example, "0x" is an unticked, disabled box.
    static QStringList ticks(const Frm1c& w) {
        QStringList out;
        for (const QCheckBox* box : w.Ch1)
            out << QStringLiteral("%1%2")
                       .arg(box->isChecked() ? 1 : 0)
                       .arg(box->isEnabled() ? "" : "x");
        return out;
    }
};

TEST_F(Frm1cTest, PeriodAndKindsAreKeptBetweenShowings) {
    stockKeeping(false);
    {
        Frm1c window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Параметры экспорта в 1С"));
        EXPECT_EQ(window.DTPicker1->date(), QDate(2026, 3, 15));
        // With the flag off, only the fifth kind is enabled and ticked. The other five are
        // disabled and unticked.
        EXPECT_EQ(ticks(window), QStringList({"0x", "0x", "0x", "0x", "1", "0x"}));
        EXPECT_EQ(window.Cm->count(), 0);
        window.DTPicker1->setDate(QDate(2026, 3, 31));
        window.DTPicker2->setDate(QDate(2026, 3, 1));
        core::globals().ChangedFlag = 0;
        window.Ok_Click();
        EXPECT_EQ(core::globals().ChangedFlag, -1);
    }
    // Dates are saved as day.month.year text, and a period whose start is later than its end is
    // saved as it stands.
    EXPECT_EQ(stored(QStringLiteral("PeriodS")), QStringLiteral("31.03.2026"));
    EXPECT_EQ(stored(QStringLiteral("PeriodPo")), QStringLiteral("01.03.2026"));
    // Disabled kinds are saved as "0".
    EXPECT_EQ(stored(QStringLiteral("Ch1(0)")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Ch1(4)")), QStringLiteral("1"));

    stockKeeping(true);
    // A stored "да" under the sixth kind's key shows that box ticked.
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("Ch1(5)"),
                          QStringLiteral("да"));
    Frm1c window;
    // The period is shown as stored, even backwards; the unticked kinds stay unticked.
    EXPECT_EQ(window.DTPicker1->date(), QDate(2026, 3, 31));
    EXPECT_EQ(window.DTPicker2->date(), QDate(2026, 3, 1));
    EXPECT_EQ(ticks(window), QStringList({"0", "0", "0", "0", "1", "1"}));
    window.Ch1[0]->setChecked(true);
    window.DTPicker1->setDate(QDate(2025, 1, 1));
    // Rejecting saves nothing, so the tick and the date changed above are not stored.
    window.reject();
    EXPECT_EQ(stored(QStringLiteral("Ch1(0)")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("PeriodS")), QStringLiteral("31.03.2026"));
}

TEST(FRMBar, StepsAndLabel) {
    database::FRMBar bar;
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Заполнение БД"));
    EXPECT_EQ(bar.Label1->text(), SecondPassLabel);
    // The bar runs from 1 to 13.
    EXPECT_EQ(bar.ProgressBar1->minimum(), 1);
    EXPECT_EQ(bar.ProgressBar1->maximum(), 13);
    bar.setLabelText(FirstPassLabel);
    EXPECT_EQ(bar.Label1->text(), FirstPassLabel);
    // After fifteen steps FillProgressStep is 16, so the counter started at 1 and is not capped.
    // The bar itself stops at its maximum of 13.
    for (int i = 0; i < 15; ++i)
        bar.nextStep();
    EXPECT_EQ(bar.FillProgressStep, 16);
    EXPECT_EQ(bar.ProgressBar1->value(), 13);
    // A hidden window is never shown by the import's repaints.
    bar.refresh();
    EXPECT_FALSE(bar.isVisible());
}

TEST(DataFolderResources, MissingFilesAreCopiedOthersKept) {
    TempDataFolder data;
    QTemporaryDir installed;
    // Two installed files are created, and one of them already has an edited copy in the data
    // folder.
    QDir(installed.path()).mkpath(QStringLiteral("Примеры"));
    for (const char* name : {"Пример.zip", "Второй.zip"}) {
        QFile file(installed.path() + QStringLiteral("/Примеры/") + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("новый");
    }
    QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
    QFile edited(settings::dataPath(QStringLiteral("Примеры/Пример.zip")));
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("свой");
    edited.close();
    // The call returns the number of files it copied. Here only the missing one is copied, and the
    // edited file keeps its own content.
    EXPECT_EQ(settings::copyMissingResources(installed.path(), QStringLiteral("Примеры")), 1);
    ASSERT_TRUE(edited.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(edited.readAll()), QStringLiteral("свой"));
    EXPECT_TRUE(QFile::exists(settings::dataPath(QStringLiteral("Примеры/Второй.zip"))));
    // A second run finds nothing missing, and an empty installation path copies nothing.
    EXPECT_EQ(settings::copyMissingResources(installed.path(), QStringLiteral("Примеры")), 0);
    EXPECT_EQ(settings::copyMissingResources(QString(), QStringLiteral("Примеры")), 0);
}
