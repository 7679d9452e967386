// The plan days one automatic-order set-up covers: the recommended first day and the
// condition on the days.
#include "autoordertest.h"

#include "stock/autoorderdays.h"
#include "stock/frmday.h"

#include <QComboBox>
#include <QLabel>

namespace {

class AutoOrderDaysTest : public AutoOrderTest {
protected:
    // Stores an order with the given date and approval flag, and a ZAKAZ row that ties it to the
    // fixture's menu and to firstDay as the order's first plan day; the day choice reads these
    // rows.
    void lastOrder(std::int64_t firstDay, const QDate& date, bool approved = true) {
        const auto order = add(QStringLiteral("orders"),
                               {{QStringLiteral("odate"), db::Value::fromDate(date)},
                                {QStringLiteral("status"), db::Value::fromBool(approved)}});
        add(QStringLiteral("ZAKAZ"), {{QStringLiteral("id_type_menu"), Id(menu)},
                                      {QStringLiteral("id_day"), Id(firstDay)},
                                      {QStringLiteral("id_orders"), Id(order)}});
    }
    // Reads the stored day name so the expected note follows whatever names the fixture gave the
    // days.
    QString name(std::int64_t day) {
        return db()
            .scalar(QStringLiteral("SELECT dname FROM days WHERE id=?"), {Id(day)})
            .toString();
    }
};

// With no ZAKAZ row, recommendedDay 0 means no recommendation, and the combo index 0 (the first of
// the menu's ten days) is preselected.
TEST_F(AutoOrderDaysTest, WithoutAnEarlierOrderTheFirstDayIsPreselectedWithoutANote) {
    const auto choice = stock::PreparePlanDayChoice(db(), menu, 5);
    EXPECT_EQ(choice.caption, QStringLiteral("Школьное меню"));
    ASSERT_EQ(choice.days.size(), 10u);
    EXPECT_EQ(choice.days.front().second, QStringLiteral("День 1"));
    EXPECT_EQ(choice.recommendedDay, 0);
    EXPECT_EQ(choice.preselected, 0);
    EXPECT_TRUE(choice.note.isEmpty());
}

// With ten plan days and 5-day orders, an order from day 3 covers days 3 to 7, so day 8 comes
// next; from day 8 it covers 8, 9, 10, 1 and 2, so day 3 comes next; from day 6 it ends on day 10,
// so day 1 comes next.
TEST_F(AutoOrderDaysTest, TheDayAfterTheLastOrderIsRecommendedGoingRoundTheMenu) {
    // Last order's first day (1-based) to the recommended one, for orders of 5 days.
    const struct {
        int last;
        int recommended;
    } cases[] = {{3, 8}, {8, 3}, {6, 1}};
    for (const auto& c : cases) {
        // Each case starts without ZAKAZ rows, so an earlier case's orders cannot be the latest
        // one.
        db().execute(QStringLiteral("DELETE FROM ZAKAZ"));
        // An older order of another first day does not count; a draft does.
        lastOrder(days[0], QDate(2026, 3, 1));
        lastOrder(days[static_cast<std::size_t>(c.last - 1)], QDate(2026, 3, 10), false);
        const auto choice = stock::PreparePlanDayChoice(db(), menu, 5);
        const auto expected = days[static_cast<std::size_t>(c.recommended - 1)];
        EXPECT_EQ(choice.recommendedDay, expected) << c.last;
        // preselected is the 0-based combo index, one less than the 1-based day.
        EXPECT_EQ(choice.preselected, c.recommended - 1);
        EXPECT_EQ(choice.note, QStringLiteral("Примечание: Последний заказ рассчитывался с ") +
                                   name(days[static_cast<std::size_t>(c.last - 1)]) +
                                   QStringLiteral(". Рекомендуем начать с ") + name(expected) +
                                   QStringLiteral("."));
    }
}

// The last order's first day no longer exists, so no next day can be found and the choice falls
// back to the state with no earlier order.
TEST_F(AutoOrderDaysTest, ADeletedFirstDayOfTheLastOrderRecommendsNothing) {
    lastOrder(days[2], QDate(2026, 3, 10));
    db().execute(QStringLiteral("DELETE FROM days WHERE id=?"), {Id(days[2])});
    const auto choice = stock::PreparePlanDayChoice(db(), menu, 5);
    EXPECT_EQ(choice.recommendedDay, 0);
    EXPECT_EQ(choice.preselected, 0);
    EXPECT_TRUE(choice.note.isEmpty());
}

TEST_F(AutoOrderDaysTest, TheConditionWrapsToTheFirstDayAndAGapGivesZero) {
    // days[8] is day 9 of ten: four days from it run 9, 10, then wrap to 1 and 2.
    const auto wrapped = stock::BuildDayCondition(db(), menu, days[8], 4);
    EXPECT_EQ(wrapped.dayIds, (std::vector<std::int64_t>{days[8], days[9], days[0], days[1]}));
    // The log line has two spaces after "условием", and the day terms are joined with " or ".
    EXPECT_EQ(stock::DayConditionLogLine(wrapped),
              QStringLiteral("Выполняется автозаказ с условием  pm.id_day = %1 or pm.id_day = %2 "
                             "or pm.id_day = %3 or pm.id_day = %4")
                  .arg(days[8])
                  .arg(days[9])
                  .arg(days[0])
                  .arg(days[1]));

    // Days 1, 2, 4, 5 of another menu: the fourth day from day 2 runs past the last one.
    const auto other = menuType(QStringLiteral("Меню лагеря"));
    // Five days of the other menu; deleting ids[2] leaves ids[0], ids[1], ids[3] and ids[4].
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("Д")},
                                                   {QStringLiteral("id_type_menu"), Id(other)}}));
    db().execute(QStringLiteral("DELETE FROM days WHERE id=?"), {Id(ids[2])});
    const auto gap = stock::BuildDayCondition(db(), other, ids[1], 4);
    // From ids[1] the days run ids[3] and ids[4], and the fourth place holds 0 instead of wrapping
    // round to ids[0].
    EXPECT_EQ(gap.dayIds, (std::vector<std::int64_t>{ids[1], ids[3], ids[4], 0}));
    EXPECT_TRUE(gap.text.endsWith(QStringLiteral(" or pm.id_day = 0")));

    // An order longer than the plan-menu names a day twice.
    const auto longer = stock::BuildDayCondition(db(), menu, days[0], 12);
    // Twelve days over a ten-day menu: places 10 and 11 wrap back to days 1 and 2.
    EXPECT_EQ(longer.dayIds[10], days[0]);
    EXPECT_EQ(longer.dayIds[11], days[1]);
    // A length of zero days gives an empty condition text.
    EXPECT_TRUE(stock::BuildDayCondition(db(), menu, days[0], 0).text.isEmpty());
}

TEST_F(AutoOrderDaysTest, TheDayDialogShowsTheNoteOnlyWithARecommendation) {
    // The dialog takes its title from the choice's caption and hides the note label Prim when the
    // note is empty.
    stock::FrmDay plain(stock::PreparePlanDayChoice(db(), menu, 5));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Школьное меню"));
    EXPECT_TRUE(plain.Prim->isHidden());
    EXPECT_EQ(plain.Combo1->currentIndex(), 0);
    // Clearing the selection makes Ok refuse with a prompt and leave chosenDay empty.
    plain.Combo1->setCurrentIndex(-1);
    plain.Ok_Click();
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Необходимо обязательно выбрать день из плна-меню.")});
    EXPECT_FALSE(plain.chosenDay());

    // An approved order from day 3 makes day 8 the recommendation, so this dialog shows the note,
    // grows taller and preselects "День 8".
    lastOrder(days[2], QDate(2026, 3, 10));
    stock::FrmDay noted(stock::PreparePlanDayChoice(db(), menu, 5));
    EXPECT_FALSE(noted.Prim->isHidden());
    EXPECT_GT(noted.height(), plain.height());
    EXPECT_EQ(noted.Combo1->currentText(), QStringLiteral("День 8"));
    noted.Ok_Click();
    EXPECT_EQ(noted.chosenDay(), days[7]);
}

} // namespace
