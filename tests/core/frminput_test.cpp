/*
 * Tests the numbered-mode chooser dialog core::FrmInput. The mode decides which group box is shown
 * and what the captions say. Clicking bPrint copies the user's choices into core::listState(),
 * saves some of them as user settings and sets core::globals().ChangedFlag to -1; when a required
 * choice is missing, it shows a warning through the scripted prompt instead. The fixture's open()
 * does the caller's part first: it presets the chosen ids to -1 and ChangedFlag to 0, so a test
 * can tell a written value from an untouched one. TenWorkingDaysEnd, which proposes the end of a
 * period, is tested on its own.
 */
#include "core/filllist.h"
#include "core/frminput.h"
#include "corefixture.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

namespace {

using core::FrmInput;

// Reads back a value from the user settings section, where bPrint stores remembered choices.
QString User(const char* key) {
    return settings::GetSetting(settings::SectionUser, QString::fromLatin1(key));
}

class FrmInputTest : public CoreDbTest {
protected:
    // The caller's part of the protocol: preset, mode, load.
    std::unique_ptr<FrmInput> open(int mode) {
        core::listState().ChosenId = -1;
        core::listState().ChosenDishId = -1;
        core::globals().ChangedFlag = 0;
        return std::make_unique<FrmInput>(mode);
    }
    // Store 1 holds two batches of product 101 and one of 103, store 2 holds one batch of 103, and
    // store 3 holds none.
    void seedStores() {
        db().executeScript(QStringLiteral(R"SQL(
INSERT INTO storages (IDSS, name) VALUES (1, 'Склад №1'), (2, 'Кладовая'), (3, 'Пустой');
INSERT INTO products (id, pname) VALUES (101, 'Картофель'), (103, 'Морковь');
INSERT INTO storage (id_product, IDSS) VALUES (101, 1), (103, 1), (101, 1), (103, 2);
)SQL"));
    }
    prompt::ScopedScriptedPrompt prompt;
};

// Every chooser shows its list by itself, whether or not its caller remembers to.
TEST_F(FrmInputTest, EachModeShowsItsFrameAndCaption) {
    const QString initial = QStringLiteral("Бракераж готовой продукции");
    const struct {
        int mode;
        QStringList shown;
        QString caption;
        QString frame2Caption;
    } cases[] = {
        {0, {"Frame1"}, initial, "Выберите плановый день:"},
        {1, {"Frame2"}, initial, "Выберите день из плана-меню:"},
        {2, {"Frame2"}, initial, "Выберите невыполненный заказ:"},
        {3, {"Frame6"}, "Калькуляционная карточка", "Выберите плановый день:"},
        {4, {"Frame2"}, initial, "Выберите план-меню:"},
        {5, {"Frame1"}, initial, "Выберите плановый день:"},
        {6, {"Frame2"}, initial, "Выберите план-меню:"},
        {7, {"Frame2"}, initial, "Выберите тип довольствующегося:"},
        {8, {"Frame1"}, initial, "Выберите плановый день:"},
        {9, {"Frame1"}, initial, "Выберите плановый день:"},
        {10, {"Frame3"}, "Меню-требование", "Выберите плановый день:"},
        {11, {"Frame1"}, initial, "Выберите плановый день:"},
        {12, {"Frame2"}, initial, "Выберите склад:"},
        {13, {"Frm3"}, initial, "Выберите плановый день:"},
        {14, {"Frame4"}, initial, "Выберите плановый день:"},
        {15, {"Frame4"}, initial, "Выберите плановый день:"},
        {16, {"Frame5"}, initial, "Выберите плановый день:"},
        {17, {"Frame1"}, initial, "Выберите плановый день:"},
    };
    // A fresh dialog is built for each mode, and exactly the listed group box must be the only one
    // visible.
    for (const auto& c : cases) {
        auto dlg = open(c.mode);
        QStringList shown;
        for (QGroupBox* f : dlg->findChildren<QGroupBox*>())
            if (!f->isHidden())
                shown << f->objectName();
        EXPECT_EQ(shown, c.shown) << c.mode;
        EXPECT_EQ(dlg->windowTitle(), c.caption) << c.mode;
        EXPECT_EQ(dlg->Frame2->title(), c.frame2Caption) << c.mode;
        // Combo3 is shown only in mode 15, and Check1 is hidden only in that mode.
        EXPECT_EQ(dlg->Combo3->isHidden(), c.mode != 15) << c.mode;
        EXPECT_EQ(dlg->Check1->isHidden(), c.mode == 15) << c.mode;
    }
    auto dlg = open(1);
    EXPECT_EQ(dlg->findChild<QPushButton*>(QStringLiteral("Комманда2"))->text(),
              QStringLiteral("Помощь"));
    // bPrint is the default button, so pressing Enter runs the same path as clicking it.
    EXPECT_TRUE(dlg->bPrint->isDefault());
}

TEST_F(FrmInputTest, ListModeHandsBackTheChosenKeyOrThePreset) {
    db().executeScript(QStringLiteral(
        "INSERT INTO days (id, dname, id_type_menu) VALUES (5, 'День 1', 1), (6, 'День 2', 1);"));
    // ChosenId is 1 only while FillList runs and is put back to -1 before the click, so any value
    // seen afterwards comes from the dialog.
    core::listState().ChosenId = 1;
    for (int mode : {1, 2, 4, 6, 12}) {
        auto dlg = open(mode);
        core::listState().ChosenId = 1;
        core::FillList(dlg->Cm1, 11);
        core::listState().ChosenId = -1;
        dlg->bPrint->click();
        // Leaving the list untouched still accepts (ChangedFlag -1) but hands back the preset -1.
        EXPECT_EQ(core::globals().ChangedFlag, -1) << mode;
        EXPECT_EQ(core::listState().ChosenId, -1) << mode;

        dlg = open(mode);
        core::listState().ChosenId = 1;
        core::FillList(dlg->Cm1, 11);
        core::listState().ChosenId = -1;
        // Index 1 is the second day, whose id 6 is handed back.
        dlg->Cm1->setCurrentIndex(1);
        dlg->bPrint->click();
        EXPECT_EQ(core::listState().ChosenId, 6) << mode;
    }
    // Mode 7 hands back no choice unless the caller switches to mode 1 before showing.
    auto dlg = open(7);
    dlg->Cm1->addItem(QStringLiteral("Сад"), 4);
    dlg->Cm1->setCurrentIndex(0);
    dlg->bPrint->click();
    // Even with an item carrying data 4 selected, mode 7 leaves ChosenId at its preset.
    EXPECT_EQ(core::listState().ChosenId, -1);
}

TEST_F(FrmInputTest, ModalRunAndCancel) {
    auto dlg = open(10);
    dlg->DTPicker2->setDate(QDate(2026, 4, 2));
    // A zero-delay timer fires once exec's event loop is running, which lets the test press a
    // button in a modal dialog.
    QTimer::singleShot(0, dlg.get(), [&] { dlg->bCancel->click(); });
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    // Cancel writes nothing: the flag stays 0 and PeriodStart stays invalid.
    EXPECT_FALSE(core::listState().PeriodStart.isValid());

    dlg = open(10);
    dlg->DTPicker2->setDate(QDate(2026, 4, 2));
    QTimer::singleShot(0, dlg.get(), [&] { dlg->bPrint->click(); });
    EXPECT_EQ(dlg->exec(), QDialog::Accepted);
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_EQ(core::listState().PeriodStart, QDate(2026, 4, 2));
}

TEST_F(FrmInputTest, PeriodModesExchangeReversedDates) {
    for (int mode : {0, 5, 17}) {
        auto dlg = open(mode);
        dlg->DT1->setDate(QDate(2026, 3, 20));
        dlg->DT2->setDate(QDate(2026, 3, 1));
        dlg->Check3->setChecked(true);
        core::listState().WithPriceFlag = 0;
        dlg->bPrint->click();
        // The later date was entered first; bPrint stores the pair in order but leaves the widgets
        // as entered.
        EXPECT_EQ(core::listState().PeriodStart, QDate(2026, 3, 1)) << mode;
        EXPECT_EQ(core::listState().PeriodEnd, QDate(2026, 3, 20)) << mode;
        EXPECT_EQ(dlg->DT1->date(), QDate(2026, 3, 20)) << mode;
        // Check3 turns into WithPriceFlag -1 only in mode 0; in modes 5 and 17 the flag is left
        // alone.
        EXPECT_EQ(core::listState().WithPriceFlag, mode == 0 ? -1 : 0) << mode;
    }
}

TEST(TenWorkingDays, EndOfTheDefaultPeriod) {
    const QDate monday(2026, 3, 16), tuesday(2026, 3, 17), saturday(2026, 3, 21);
    // From a Monday, with 0, eleven days on is the Friday of the next week: five working days in
    // each week make ten.
    EXPECT_EQ(core::TenWorkingDaysEnd(monday, 0), monday.addDays(11));
    // From a Tuesday, thirteen days on is the Monday two weeks later: 4 + 5 + 1 working days.
    EXPECT_EQ(core::TenWorkingDaysEnd(tuesday, 0), tuesday.addDays(13));
    // A Saturday start skips the weekend and ends on the Friday of the second full week.
    EXPECT_EQ(core::TenWorkingDaysEnd(saturday, 0), saturday.addDays(13));
    EXPECT_EQ(core::TenWorkingDaysEnd(monday, 1), monday.addDays(10));
    EXPECT_EQ(core::TenWorkingDaysEnd(tuesday, 2), tuesday.addDays(9));
    // With 7 the span is the same as with 0; with 1 and 2 it is shorter, as shown.
    EXPECT_EQ(core::TenWorkingDaysEnd(monday, 7), monday.addDays(11));
}

TEST_F(FrmInputTest, StartDateProposesTenWorkingDaysInModesFiveAndEleven) {
    auto dlg = open(5);
    // Changing DT1 fills DT2 and writes both dates into listState at once, without bPrint.
    dlg->DT1->setDate(QDate(2026, 3, 16)); // no settings row: five-day week
    EXPECT_EQ(dlg->DT2->date(), QDate(2026, 3, 27));
    EXPECT_EQ(core::listState().PeriodStart, QDate(2026, 3, 16));
    EXPECT_EQ(core::listState().PeriodEnd, QDate(2026, 3, 27));

    // With this inf row the same Monday gives a span one day shorter, ten days instead of eleven.
    exec(QStringLiteral("INSERT INTO inf (\"5week\") VALUES (1)"));
    dlg = open(11);
    dlg->DT1->setDate(QDate(2026, 3, 16));
    EXPECT_EQ(dlg->DT2->date(), QDate(2026, 3, 26));

    dlg = open(17);
    const QDate end = dlg->DT2->date();
    dlg->DT1->setDate(QDate(2026, 3, 16));
    // In mode 17 a new start date does not move the end date.
    EXPECT_EQ(dlg->DT2->date(), end);
}

TEST_F(FrmInputTest, YearFollowsItsUpDown) {
    auto dlg = open(13);
    EXPECT_EQ(dlg->Txt1->text(), QStringLiteral("2026"));
    EXPECT_EQ(dlg->UpDown1->value(), 2026);
    // The spin box drives the text, but text typed into Txt1 does not move the spin box back.
    dlg->UpDown1->setValue(2027);
    EXPECT_EQ(dlg->Txt1->text(), QStringLiteral("2027"));
    dlg->Txt1->setText(QStringLiteral("2030"));
    EXPECT_EQ(dlg->UpDown1->value(), 2027);
    // bPrint reads the text, so the typed year wins over the spin box value.
    dlg->bPrint->click();
    EXPECT_EQ(core::listState().ChosenYearText, QStringLiteral("2030"));
}

TEST_F(FrmInputTest, CostingCardRemembersItsChoicesAndChecksThem) {
    seedStores();
    // With VestSkl -1, Combo4 offers more than one pricing method (compare the VestSkl 0 test
    // below).
    exec(QStringLiteral("INSERT INTO inf (VestSkl) VALUES (-1)"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("dat"),
                          QStringLiteral("01.02.2026"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("calcStore"), QStringLiteral("2"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("calcPrice"), QStringLiteral("1"));
    auto dlg = open(3);
    EXPECT_EQ(dlg->DTPicker3->date(), QDate(2026, 2, 1));
    // The three stores come first and "Все" is last. The saved store id 2 selects "Кладовая", and
    // saved price index 1 selects the plan-price method.
    ASSERT_EQ(dlg->Combo5->count(), 4);
    EXPECT_EQ(dlg->Combo5->itemText(3), QStringLiteral("Все"));
    EXPECT_EQ(dlg->Combo5->currentText(), QStringLiteral("Кладовая"));
    EXPECT_EQ(dlg->Combo4->currentText(), QStringLiteral("По плановой цене продуктов"));
    // The plan-price method disables the store box and its label; switching to index 0 enables
    // them again.
    EXPECT_FALSE(dlg->Combo5->isEnabled());
    EXPECT_FALSE(dlg->Label13->isEnabled());
    dlg->Combo4->setCurrentIndex(0);
    EXPECT_TRUE(dlg->Combo5->isEnabled());
    EXPECT_TRUE(dlg->Label13->isEnabled());
    dlg->Combo5->setCurrentIndex(0);
    dlg->DTPicker3->setDate(QDate(2026, 3, 2));
    dlg->bPrint->click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    // Date, store id and price index are all saved. Store index 0 is "Склад №1", id 1.
    EXPECT_EQ(User("dat"), QStringLiteral("02.03.2026"));
    EXPECT_EQ(User("calcStore"), QStringLiteral("1"));
    EXPECT_EQ(User("calcPrice"), QStringLiteral("0"));
    EXPECT_TRUE(prompt->texts().isEmpty());
}

TEST_F(FrmInputTest, CostingCardWithADeletedStoreAsksForOne) {
    seedStores();
    exec(QStringLiteral("INSERT INTO inf (VestSkl) VALUES (-1)"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("calcStore"), QStringLiteral("99"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("calcPrice"), QStringLiteral("0"));
    auto dlg = open(3);
    // The saved store id 99 is in no row, so nothing is selected. Price index 0 keeps the box
    // enabled, and that is what makes the empty choice an error.
    EXPECT_EQ(dlg->Combo5->currentIndex(), -1);
    EXPECT_TRUE(dlg->Combo5->isEnabled());
    dlg->bPrint->click();
    EXPECT_EQ(prompt->texts(), QStringList{QStringLiteral(
                                   "Выберите склад, по которому выполнять расчет стоимости.")});
    EXPECT_EQ(prompt->messages().at(0).icon, prompt::Icon::Warning);
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    // The date is saved before the store check runs, but calcStore keeps 99 because the check
    // fails first.
    EXPECT_EQ(User("dat"), QStringLiteral("15.03.2026")); // stored before the check
    EXPECT_EQ(User("calcStore"), QStringLiteral("99"));
    // result 0 shows the dialog was neither accepted nor closed by the failed click.
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(FrmInputTest, CostingCardWithoutStockKeepingOrStores) {
    exec(QStringLiteral("INSERT INTO inf (VestSkl) VALUES (0)"));
    auto dlg = open(3);
    // VestSkl 0 and no stores leave only the plan-price method and the single "Все" entry.
    ASSERT_EQ(dlg->Combo4->count(), 1);
    EXPECT_EQ(dlg->Combo4->currentText(), QStringLiteral("По плановой цене продуктов"));
    ASSERT_EQ(dlg->Combo5->count(), 1);
    EXPECT_EQ(dlg->Combo5->currentText(), QStringLiteral("Все"));
    EXPECT_FALSE(dlg->Combo5->isEnabled());
    // A disabled store box with no choice is not asked for.
    dlg->Combo5->setCurrentIndex(-1);
    dlg->bPrint->click();
    EXPECT_TRUE(prompt->texts().isEmpty());
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_EQ(User("calcPrice"), QStringLiteral("0"));
}

TEST_F(FrmInputTest, StatementShowsTheLastChoiceAfterTheFirstRequest) {
    seedStores();
    core::listState().LastStatementChoice.includeSum = -1;
    core::listState().LastStatementChoice.includeQuantity = 0;
    // On the first request the checkboxes start cleared, even though the stored choice has
    // includeSum set.
    core::globals().StatementRequestCount = 1;
    auto dlg = open(14);
    EXPECT_FALSE(dlg->Check1->isChecked());
    EXPECT_FALSE(dlg->Check2->isChecked());
    dlg->bPrint->click();
    EXPECT_EQ(prompt->texts(),
              QStringList{QStringLiteral("Выберите по какому принципу формировать ведомость.")});
    // Both flags are saved as "0" before the warning stops the click.
    EXPECT_EQ(User("ps"), QStringLiteral("0"));
    EXPECT_EQ(User("pk"), QStringLiteral("0"));
    EXPECT_EQ(core::globals().ChangedFlag, 0);

    // From the second request on, the checkboxes come back from LastStatementChoice (includeSum
    // -1, includeQuantity 0).
    core::globals().StatementRequestCount = 2;
    dlg = open(14);
    EXPECT_TRUE(dlg->Check1->isChecked());
    EXPECT_FALSE(dlg->Check2->isChecked());
    core::FillList(dlg->Cmb1, 26);
    dlg->Cmb1->setCurrentIndex(1);
    dlg->Check2->setChecked(true);
    dlg->DTP3->setDate(QDate(2026, 3, 10));
    dlg->DTP1->setDate(QDate(2026, 3, 1));
    dlg->bPrint->click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    // Store position 1 in the list filled with 26 is "Кладовая", id 2. DTP1 gives the start and
    // DTP3 the end.
    EXPECT_EQ(core::listState().ChosenId, 2);
    const core::StatementChoice& last = core::listState().LastStatementChoice;
    EXPECT_EQ(last.start, QDate(2026, 3, 1));
    EXPECT_EQ(last.end, QDate(2026, 3, 10));
    EXPECT_EQ(last.storePosition, 1);
    EXPECT_EQ(last.includeSum, -1);
    EXPECT_EQ(last.includeQuantity, -1);
    EXPECT_EQ(User("ps"), QStringLiteral("1"));
    EXPECT_EQ(User("pk"), QStringLiteral("1"));
}

TEST_F(FrmInputTest, StoreAndProductListsTheStoresProducts) {
    seedStores();
    auto dlg = open(15);
    core::FillList(dlg->Cmb1, 26);
    dlg->bPrint->click();
    // With no store selected, the click stops at the store warning.
    EXPECT_EQ(prompt->texts(),
              QStringList{QStringLiteral(
                  "Не был выбран склад. Необходимо обязательно выбрать из списка.")});
    dlg->Cmb1->setCurrentIndex(0);
    QStringList products;
    for (int i = 0; i < dlg->Combo3->count(); ++i)
        products << dlg->Combo3->itemText(i) + QLatin1Char('=') +
                        QString::number(core::ItemData(dlg->Combo3, i));
    // "Все" with data 0 comes first, then each product of store 1 once, even though 101 has two
    // batches there.
    EXPECT_EQ(products, (QStringList{"Все=0", "Картофель=101", "Морковь=103"}));
    EXPECT_EQ(dlg->Combo3->currentIndex(), 0);
    dlg->Cmb1->setCurrentIndex(1);
    // Store 2 holds only product 103, so it lists "Все" plus one product.
    EXPECT_EQ(dlg->Combo3->count(), 2);

    prompt->clear();
    dlg->Cmb1->setCurrentIndex(2); // a store that never held a batch
    // A store with no batches gets an empty product box, without even "Все".
    EXPECT_EQ(dlg->Combo3->count(), 0);
    dlg->bPrint->click();
    EXPECT_EQ(prompt->texts(),
              QStringList{QStringLiteral(
                  "Не был выбран продукт. Необходимо обязательно выбрать из списка.")});
    // The store id is written before the product check, so it survives the failed click.
    EXPECT_EQ(core::listState().ChosenId, 3); // written before the product check
    EXPECT_EQ(core::globals().ChangedFlag, 0);

    dlg->Cmb1->setCurrentIndex(0);
    dlg->Combo3->setCurrentIndex(2);
    dlg->bPrint->click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    EXPECT_EQ(core::listState().ChosenId, 1);
    EXPECT_EQ(core::listState().ChosenProductId, 103);
}

TEST_F(FrmInputTest, CategoryRefillsItsDishes) {
    db().executeScript(QStringLiteral(R"SQL(
INSERT INTO type_meal (id, tname) VALUES (1, 'Супы'), (2, 'Напитки');
INSERT INTO card_recipes (id, cname, id_type_meal, number, numRec) VALUES
  (1, 'Щи', 1, '13', ''), (2, 'Борщ', 1, '12', '1');
)SQL"));
    auto dlg = open(16);
    auto& st = core::listState();
    // While SuppressCategoryRefill is -1, selecting a category neither refills the dishes nor
    // records its id.
    st.SuppressCategoryRefill = -1;
    core::FillList(dlg->Combo1, 0);
    dlg->Combo1->setCurrentIndex(1); // "Супы", without its rule
    st.SuppressCategoryRefill = 0;
    EXPECT_EQ(dlg->Combo2->count(), 0);
    EXPECT_EQ(st.InputCategoryId, 0);

    // Categories are listed as "Напитки" (id 2) and then "Супы" (id 1). "Напитки" has no dishes.
    dlg->Combo1->setCurrentIndex(0); // "Напитки": no dishes
    EXPECT_EQ(st.InputCategoryId, 2);
    EXPECT_EQ(dlg->Combo2->count(), 0);
    dlg->Combo1->setCurrentIndex(1);
    EXPECT_EQ(st.InputCategoryId, 1);
    ASSERT_EQ(dlg->Combo2->count(), 2);
    // Dish text is name, number and numRec joined by spaces, and "Борщ" is listed before "Щи".
    EXPECT_EQ(dlg->Combo2->currentText(), QStringLiteral("Борщ 12 1"));
    // Typed text that names no category leaves the category as it was.
    dlg->Combo1->setEditText(QStringLiteral("Десерты"));
    EXPECT_EQ(st.InputCategoryId, 1);
    dlg->Combo1->setCurrentIndex(1);
    // Dish index 1 is "Щи", whose card id 1 is handed back.
    dlg->Combo2->setCurrentIndex(1);
    dlg->bPrint->click();
    EXPECT_EQ(st.ChosenDishId, 1);
    EXPECT_EQ(st.InputCategoryId, 1);

    dlg = open(16);
    core::FillList(dlg->Combo1, 0);
    dlg->Combo1->setCurrentIndex(0);
    dlg->bPrint->click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    // A category with no dishes still accepts, and it leaves ChosenDishId at its preset -1.
    EXPECT_EQ(st.ChosenDishId, -1);
}

TEST_F(FrmInputTest, HelpButtonOpensTheManual) {
    int opened = 0;
    // OpenHelpManual is a callable slot in listState, so the test counts calls instead of opening
    // anything.
    core::listState().OpenHelpManual = [&] { ++opened; };
    auto dlg = open(1);
    dlg->HelpButton->click();
    EXPECT_EQ(opened, 1);
}

} // namespace
