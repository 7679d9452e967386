// The duplicate check of a dish in a day and the repeat check in neighbouring days.
#include "planfixture.h"

#include "planmenu/plandishes.h"
#include "planmenu/repeatcheck.h"

namespace {

using planmenu::NeighbourDays;

class RepeatCheckTest : public PlanTest {};

// Positions are 1-based into the days; 0 stands for "no day".
struct Expected {
    int prev2, prev1, next1, next2;
};

TEST_F(RepeatCheckTest, NeighbourDaysFollowTheCycleAtEveryPosition) {
    struct Case {
        int count;
        int position; // 0: a day key below 1
        Expected expected;
    };
    const Case cases[] = {
        {5, 1, {5, 4, 2, 3}}, {5, 2, {1, 5, 3, 4}}, {5, 3, {1, 2, 4, 5}}, {5, 4, {2, 3, 1, 5}},
        {5, 5, {3, 4, 1, 2}}, {5, 0, {1, 2, 4, 5}}, {2, 1, {2, 1, 1, 2}}, {2, 2, {1, 2, 1, 2}},
        {1, 1, {1, 1, 1, 1}}, {1, 0, {1, 1, 1, 1}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 days, position %2").arg(c.count).arg(c.position).toStdString());
        const auto menu = planMenu(QStringLiteral("Меню"));
        planDays(planMenu(QStringLiteral("Чужое")), 2); // days of another menu in between
        const auto days = planDays(menu, c.count);
        const auto dayAt = [&](int position) { return position ? days[position - 1] : 0; };
        const NeighbourDays n = planmenu::NeighbourPlanDays(db(), menu, dayAt(c.position));
        EXPECT_EQ(n.PrevPlanDay2, dayAt(c.expected.prev2));
        EXPECT_EQ(n.PrevPlanDay1, dayAt(c.expected.prev1));
        EXPECT_EQ(n.NextPlanDay1, dayAt(c.expected.next1));
        EXPECT_EQ(n.NextPlanDay2, dayAt(c.expected.next2));
    }
}

TEST_F(RepeatCheckTest, TheDishRepeatsInNeighbouringDaysOrTheDayItself) {
    const auto menu = planMenu(QStringLiteral("Меню"));
    const auto days = planDays(menu, 6);
    const auto lunch = meal(QStringLiteral("Обед"));
    const auto soup = card(QStringLiteral("Щи"), category(QStringLiteral("Первые")));
    const auto near = place(days[1], soup, lunch); // two days before day 4
    const auto far = place(days[5], soup, lunch);  // two days after day 4
    const auto own = place(days[3], soup, lunch);
    const auto check = [&](std::int64_t day, std::int64_t row, bool all, bool two) {
        return planmenu::DishRepeatsNearby(db(), soup, day, {menu, row, all, two});
    };
    EXPECT_TRUE(check(days[3], 0, true, false));
    // The moved row is left out only when not every row counts.
    db().execute(QStringLiteral("DELETE FROM plan_menu WHERE id=?"), {Id(far)});
    EXPECT_TRUE(check(days[3], near, true, false));
    EXPECT_TRUE(check(days[3], near, false, false)); // its own row in the day itself
    EXPECT_FALSE(check(days[3], near, false, true)); // the analysis needs two in the day
    db().execute(QStringLiteral("DELETE FROM plan_menu WHERE id=?"), {Id(own)});
    EXPECT_FALSE(check(days[3], near, false, false));
    EXPECT_FALSE(check(days[4], 0, true, false)); // day 2 is three before day 5
    // A menu without days decides on the day itself alone.
    const auto empty = planMenu(QStringLiteral("Пустое"));
    EXPECT_FALSE(planmenu::DishRepeatsNearby(db(), soup, 0, {empty, 0, true, false}));
}

TEST_F(RepeatCheckTest, ADishStandsOnceInADayOrInAMealOfIt) {
    const auto menu = planMenu(QStringLiteral("Меню"));
    const auto day = planDays(menu, 1).front();
    const auto breakfast = meal(QStringLiteral("Завтрак"));
    const auto lunch = meal(QStringLiteral("Обед"));
    const auto tea = card(QStringLiteral("Чай с лимоном"), category(QStringLiteral("Напитки")));
    const auto row = place(day, tea, breakfast);
    // By meals: another meal is free; the same meal is refused unless the row edits itself.
    EXPECT_TRUE(planmenu::AddDishToDay(day, tea, lunch, 2, 0));
    EXPECT_TRUE(planmenu::AddDishToDay(day, tea, breakfast, 2, row));
    EXPECT_TRUE(m_prompts->messages().empty());
    EXPECT_FALSE(planmenu::AddDishToDay(day, tea, breakfast, 2, 0));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Выполнение операции невозможно. Блюдо \"Чай с лимоном\" для "
                             "Завтрака в дне \"День 1\" уже добавлено."));
    // By dish categories: any second row of the day is refused, without the meal piece.
    EXPECT_FALSE(planmenu::AddDishToDay(day, tea, lunch, 1, 0));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Выполнение операции невозможно. Блюдо \"Чай с лимоном\"  в дне "
                             "\"День 1\" уже добавлено."));
}

} // namespace
