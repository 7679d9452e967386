// The set-up window of the automatic order and its eater-count dialog.
#include "autoordertest.h"

#include "core/listmodel.h"
#include "core/listview.h"
#include "stock/frma.h"
#include "stock/frmavtprich.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

class AutoOrderSetUpTest : public AutoOrderTest {
protected:
    void SetUp() override {
        // Adds a second menu type with one eater type of its own, so the window shows two tabs.
        AutoOrderTest::SetUp();
        lunch = menuType(QStringLiteral("Меню обедов"));
        staff = eaterType(QStringLiteral("Сотрудники"), lunch);
    }
    // The list: short name, count and IDAv of each row.
    QStringList listRows(stock::frmAvtPrich& w) {
        // Joins columns 1 to 3 of the list model with '|'; the third column stays empty for rows
        // never saved.
        QStringList out;
        auto* m = w.Спр->listModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, 1) + QLatin1Char('|') + m->text(r, 2) + QLatin1Char('|') +
                       m->text(r, 3);
        return out;
    }
    // Double-clicks the row and types the count into the dialog that opens.
    void enterCount(stock::frmAvtPrich& w, int row, const QString& typed) {
        w.Спр->selectRow(row);
        // The timer is started before the blocking double-click so that its callback runs inside
        // the modal dialog's event loop; ASSERT_TRUE there only leaves the callback.
        QTimer::singleShot(0, [typed] {
            auto* dialog = qobject_cast<stock::FrmA*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->Text1->setText(typed);
            dialog->Ok_Click();
        });
        w.Спр_DblClick();
    }
    // Goes through QAbstractButton::click, so the clicked signal fires as it would for a user's
    // click.
    void click(QCheckBox* box) { box->click(); }
    std::int64_t lunch = 0, staff = 0;
};

TEST_F(AutoOrderSetUpTest, WithoutATypeOfEatersInUseTheWindowDoesNotOpen) {
    // No eater type is in use, so the window refuses at construction, exec returns Rejected at
    // once, and the working row added below is removed.
    db().execute(QStringLiteral("UPDATE type_eating SET status=0"));
    add(QStringLiteral("AvtZak1"), {{QStringLiteral("id_type_menu"), Id(menu)}});
    stock::frmAvtPrich w;
    EXPECT_TRUE(w.refused());
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Для создания параметров автоматического заказа "
                                         "необходимо сначала внести данные о плане-меню.")});
    EXPECT_EQ(rows(QStringLiteral("AvtZak1")), 0);
}

TEST_F(AutoOrderSetUpTest, AFirstShowingListsEveryTypeOfEatersWithNoCountAndSavesNothingUnused) {
    stock::frmAvtPrich w;
    // A first showing has no set-up in use: the tabs are disabled, the days default to 3 and the
    // storage is "Все склады".
    EXPECT_FALSE(w.Check1->isChecked());
    EXPECT_FALSE(w.TS->isEnabled());
    EXPECT_EQ(w.Txt->text(), QStringLiteral("3"));
    EXPECT_EQ(w.TS->count(), 2);
    EXPECT_EQ(w.TS->tabText(0), QStringLiteral("Школьное меню"));
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Все склады"));
    EXPECT_EQ(listRows(w),
              (QStringList{QStringLiteral("7-11 лет|0|"), QStringLiteral("12-18 лет|0|")}));
    // Working rows for both eater types are written at once, with count 0 and status 0; a title
    // without '*' means nothing has changed yet.
    EXPECT_EQ(rows(QStringLiteral("AvtZak1"), QStringLiteral("kol=0 AND status=0")), 2);
    EXPECT_FALSE(w.windowTitle().endsWith(QLatin1Char('*')));
    // "Отмена" without a change asks nothing and empties the working table.
    w.Cancel_Click();
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("AvtZak1")), 0);
}

TEST_F(AutoOrderSetUpTest, TwoTypesOfMenuInUseAreSavedWithTheirStoragesAndTheDays) {
    setInf(QStringLiteral("VestSkl"), true);
    stock::frmAvtPrich w;
    click(w.Check1);
    click(w.Check2);
    // "12.7" is stored as the whole part, 12.
    enterCount(w, 1, QStringLiteral("12.7"));
    EXPECT_EQ(listRows(w)[1].section(QLatin1Char('|'), 1, 1), QStringLiteral("12"));
    enterCount(w, 0, QStringLiteral("25"));
    w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("Овощной склад")));
    // The lost-focus handler is called directly, standing in for the focus change that commits the
    // chosen storage.
    w.Combo1_LostFocus();
    // The second tab, shown for the first time, is not in use until ticked.
    w.TS->setCurrentIndex(1);
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Все склады"));
    EXPECT_EQ(listRows(w), QStringList{QStringLiteral("Сотрудники|0|")});
    click(w.Check2);
    // Leaving a tab in use with a row never given a count: No keeps it.
    m_prompts->queueAnswer(prompt::Answer::No);
    w.TS->setCurrentIndex(0);
    EXPECT_EQ(w.TS->currentIndex(), 1);
    EXPECT_EQ(listRows(w), QStringList{QStringLiteral("Сотрудники|0|")});
    // Yes takes its type of menu out of use and shows the other tab.
    m_prompts->queueAnswer(prompt::Answer::Yes);
    w.TS->setCurrentIndex(0);
    EXPECT_EQ(w.TS->currentIndex(), 0);
    // After Yes, the lunch menu's working row has status 0, out of use.
    EXPECT_EQ(
        rows(QStringLiteral("AvtZak1"), QStringLiteral("id_type_menu=? AND status=0"), {Id(lunch)}),
        1);
    w.TS->setCurrentIndex(1);
    EXPECT_FALSE(w.Check2->isChecked());
    click(w.Check2);
    enterCount(w, 0, QStringLiteral("4"));
    w.Txt->setText(QStringLiteral("7"));
    // Changing the days marks the title with '*'.
    EXPECT_TRUE(w.windowTitle().endsWith(QLatin1Char('*')));
    w.Ok_Click();

    // Set-ups come out in IDAvt order, so the school menu's comes first; a storage of 0 stands for
    // all storages.
    const auto setUps = db().query(
        QStringLiteral("SELECT id_type_menu, id_storge, day, IDAvt FROM AvtZak ORDER BY IDAvt"));
    ASSERT_EQ(setUps.size(), 2);
    EXPECT_EQ(setUps.at(0).at(0).toInt64(), menu);
    EXPECT_EQ(setUps.at(0).at(1).toInt64(), storeB);
    EXPECT_EQ(setUps.at(1).at(0).toInt64(), lunch);
    EXPECT_EQ(setUps.at(1).at(1).toInt64(), 0);
    // With stock keeping on the due check ran: it keeps the first set-up's days to 5, and
    // finds the plan-menu empty.
    EXPECT_EQ(setUps.at(0).at(2).toInt64(), 5);
    EXPECT_EQ(setUps.at(1).at(2).toInt64(), 7);
    EXPECT_TRUE(m_prompts->texts().contains(
        QStringLiteral("Невозможно выполнить автоматический заказ продуктов питания, так как не "
                       "заполнен справочник \"План-меню\".")));
    // Each saved set-up keeps its eater counts in AvtZak_Point under its own IDAvt.
    EXPECT_EQ(rows(QStringLiteral("AvtZak_Point"), QStringLiteral("IDAvt=? AND kol=25"),
                   {setUps.at(0).at(3)}),
              1);
    EXPECT_EQ(rows(QStringLiteral("AvtZak_Point"), QStringLiteral("IDAvt=? AND kol=4"),
                   {setUps.at(1).at(3)}),
              1);

    // Opened again: the saved set-ups are shown, ticked.
    stock::frmAvtPrich again;
    EXPECT_TRUE(again.Check1->isChecked());
    EXPECT_TRUE(again.Check2->isChecked());
    // The days shown are the first set-up's, after the due check cut them to 5.
    EXPECT_EQ(again.Txt->text(), QStringLiteral("5"));
    EXPECT_EQ(again.Combo1->currentText(), QStringLiteral("Овощной склад"));
    EXPECT_EQ(listRows(again)[0].section(QLatin1Char('|'), 0, 1), QStringLiteral("7-11 лет|25"));
    // Cancel with the question answered No saves nothing.
    click(again.Check1);
    m_prompts->queueAnswer(prompt::Answer::No);
    again.Cancel_Click();
    EXPECT_TRUE(m_prompts->texts().contains(QStringLiteral("Были внесены изменения. Сохранить?")));
    EXPECT_EQ(rows(QStringLiteral("AvtZak")), 2);
    EXPECT_EQ(rows(QStringLiteral("AvtZak1")), 0);
}

TEST_F(AutoOrderSetUpTest, OpeningRepairsTheSavedSetUpsForGood) {
    // A set-up is saved for a menu type that no eater type uses, next to a valid one.
    const auto gone = menuType(QStringLiteral("Старое меню"));
    setUp(gone, storeA, 3, {{pupils, 5}});
    const auto kept = setUp(menu, storeA, 3, {{pupils, 5}});
    // An eater type added after saving; its "\r\n" is shown as a space in the list.
    const auto added = eaterType(QStringLiteral("Группа\r\nпродленного дня"), menu);
    {
        stock::frmAvtPrich w;
        EXPECT_EQ(listRows(w).last().section(QLatin1Char('|'), 0, 1),
                  QStringLiteral("Группа продленного дня|0"));
        // The repair is written on opening, so Cancel does not undo it: the set-up of the unused
        // menu is deleted, and the new eater type gets a row with count 0 under the kept set-up.
        w.Cancel_Click();
    }
    EXPECT_EQ(rows(QStringLiteral("AvtZak")), 1);
    EXPECT_EQ(rows(QStringLiteral("AvtZak_Point"),
                   QStringLiteral("IDAvt=? AND id_type_eating=? "
                                  "AND kol=0"),
                   {Id(kept), Id(added)}),
              1);
}

TEST_F(AutoOrderSetUpTest, TheCountDialogRefusesAnythingButAWholeNumberFromOne) {
    // The frame title is the eater type's name.
    stock::FrmA dialog(QStringLiteral("7-11 лет"), 0);
    EXPECT_EQ(dialog.Frame1->title(), QStringLiteral("7-11 лет"));
    // 0.6 has a whole part of 0, so it is refused with a prompt and no count is confirmed.
    dialog.Text1->setText(QStringLiteral("0.6"));
    dialog.Ok_Click();
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Количество должно быть больше нуля.")});
    EXPECT_FALSE(dialog.confirmedCount());
    // 2.7 is confirmed as 2, and the field is rewritten to show it.
    dialog.Text1->setText(QStringLiteral("2.7"));
    dialog.Ok_Click();
    EXPECT_EQ(dialog.confirmedCount(), 2);
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("2"));
}

} // namespace
