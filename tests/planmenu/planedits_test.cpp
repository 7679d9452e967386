// Paste, move, exchange and deletion of the dishes of planned days.
#include "planfixture.h"

#include "planmenu/planedits.h"

namespace {

using planmenu::PlanCell;
using planmenu::PlanContext;

class PlanEditsTest : public PlanTest {
protected:
    void SetUp() override {
        PlanTest::SetUp();
        menu = planMenu(QStringLiteral("Основное"));
        days = planDays(menu, 5);
        breakfast = meal(QStringLiteral("Завтрак"));
        lunch = meal(QStringLiteral("Обед"));
        const auto cat = category(QStringLiteral("Блюда"));
        porridge = card(QStringLiteral("Каша овсяная"), cat);
        soup = card(QStringLiteral("Щи"), cat);
        tea = card(QStringLiteral("Чай"), cat);
    }
    PlanCell dishCell(std::int64_t row) {
        const auto r = *db().queryFirst(QStringLiteral("SELECT id_card_recipes, id_eating, "
                                                       "id_day FROM plan_menu WHERE id=?"),
                                        {Id(row)});
        return {r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toInt64(), row};
    }
    QString dish(std::int64_t card, std::int64_t mealId) {
        return QStringLiteral("%1:%2").arg(card).arg(mealId);
    }
    PlanContext context(bool repeat = false) { return {menu, 2, repeat}; }

    std::int64_t menu = 0;
    std::vector<std::int64_t> days;
    std::int64_t breakfast = 0, lunch = 0, porridge = 0, soup = 0, tea = 0;
};

TEST_F(PlanEditsTest, PastingADishChecksDuplicatesAndRepeats) {
    const auto row = place(days[0], porridge, breakfast);
    // Same day and meal: refused by the duplicate warning, nothing written.
    EXPECT_FALSE(
        planmenu::PasteCell(db(), context(), dishCell(row), days[0], breakfast, breakfast));
    EXPECT_EQ(dishesOf(days[0]).size(), 1);
    // A day heading takes the source meal; day 2 is next to day 1: the repeat question.
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(planmenu::PasteCell(db(), context(true), dishCell(row), days[1], 0, 0));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Блюдо включено в План-меню в предыдущие или последующие два дня. "
                             "Все равно добавить?"));
    EXPECT_TRUE(dishesOf(days[1]).isEmpty());
    // Without the repeat check nothing is asked.
    const auto pasted = planmenu::PasteCell(db(), context(), dishCell(row), days[2], 0, 0);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(dishesOf(days[2]), QStringList{dish(porridge, breakfast)});
    EXPECT_EQ(dishCell(*pasted).dayId, days[2]);
}

TEST_F(PlanEditsTest, AMealOrADayIsPastedWholeWithoutChecks) {
    place(days[0], porridge, breakfast);
    place(days[0], tea, breakfast);
    place(days[0], soup, lunch);
    // A meal onto itself doubles it once (its own new rows are not copied again).
    const auto meal = planmenu::PasteCell(db(), context(true), {0, breakfast, days[0], 0}, days[0],
                                          breakfast, breakfast);
    EXPECT_EQ(dishesOf(days[0]),
              (QStringList{dish(porridge, breakfast), dish(tea, breakfast), dish(soup, lunch),
                           dish(porridge, breakfast), dish(tea, breakfast)}));
    EXPECT_TRUE(m_prompts->messages().empty());
    ASSERT_TRUE(meal);
    EXPECT_EQ(dishCell(*meal).cardId, porridge);
    // A day keeps every dish's own meal, whatever the target cell's meal.
    const auto day =
        planmenu::PasteCell(db(), context(), {0, 0, days[0], 0}, days[3], lunch, lunch);
    EXPECT_EQ(dishesOf(days[3]).size(), 5);
    EXPECT_EQ(dishesOf(days[3]).at(2), dish(soup, lunch));
    ASSERT_TRUE(day);
    EXPECT_EQ(dishCell(*day).dayId, days[3]);
}

TEST_F(PlanEditsTest, AMoveExchangesWithASmallerRowOrMovesAlone) {
    const auto older = place(days[2], soup, lunch);
    const auto moved = place(days[0], porridge, breakfast);
    const auto newer = place(days[2], tea, lunch);
    // Onto the smaller row: the moved dish takes its place; the source day loses it.
    auto holder =
        planmenu::MoveDishToCell(db(), context(), dishCell(moved), dishCell(older), false);
    ASSERT_TRUE(holder);
    EXPECT_EQ(*holder, older);
    EXPECT_EQ(dishesOf(days[2]),
              (QStringList{dish(porridge, lunch), dish(soup, lunch), dish(tea, lunch)}));
    EXPECT_TRUE(dishesOf(days[0]).isEmpty());
    // Onto a larger row: only the moved row changes; a day heading keeps its meal.
    const auto back = place(days[0], porridge, breakfast);
    holder = planmenu::MoveDishToCell(db(), context(), dishCell(back), {0, 0, days[4], 0}, false);
    EXPECT_EQ(holder, back);
    EXPECT_EQ(dishesOf(days[4]), QStringList{dish(porridge, breakfast)});
    // A duplicate is refused and nothing moves: day 3 holds porridge for lunch already.
    const auto another = place(days[3], porridge, lunch);
    EXPECT_FALSE(
        planmenu::MoveDishToCell(db(), context(), dishCell(another), dishCell(newer), false));
    EXPECT_EQ(dishesOf(days[3]), QStringList{dish(porridge, lunch)});
    EXPECT_EQ(dishesOf(days[2]).size(), 3);
}

TEST_F(PlanEditsTest, AMoveLeavesItsOwnRowOutOfTheRepeatCheckUnlessCut) {
    const auto row = place(days[0], porridge, breakfast);
    // Within its own day, a dragged dish asks nothing; a cut one counts its own row.
    EXPECT_TRUE(planmenu::MoveDishToCell(db(), context(true), dishCell(row), {0, lunch, days[0], 0},
                                         false));
    EXPECT_TRUE(m_prompts->messages().empty());
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(planmenu::MoveDishToCell(db(), context(true), dishCell(row),
                                          {0, breakfast, days[0], 0}, true));
    EXPECT_EQ(dishesOf(days[0]), QStringList{dish(porridge, lunch)});
}

TEST_F(PlanEditsTest, SwappingRowsExchangesTheirDishes) {
    const auto a = place(days[0], porridge, breakfast);
    const auto b = place(days[0], soup, lunch);
    planmenu::SwapPlanRows(db(), a, b);
    EXPECT_EQ(dishesOf(days[0]), (QStringList{dish(soup, lunch), dish(porridge, breakfast)}));
}

TEST_F(PlanEditsTest, DeletionsRemoveDishesOnlyAndAFailureRemovesNothing) {
    const auto a = place(days[0], porridge, breakfast);
    place(days[0], soup, lunch);
    place(days[1], tea, breakfast);
    place(days[1], soup, breakfast);
    place(days[2], tea, lunch);
    EXPECT_EQ(planmenu::DeletePlanRow(db(), a), 1);
    EXPECT_EQ(planmenu::DeleteMealDishes(db(), days[1], breakfast), 2);
    EXPECT_EQ(planmenu::DeleteDishesOfDays(db(), {days[0], days[2]}), 2);
    EXPECT_EQ(rows(QStringLiteral("days")), 5);
    place(days[3], tea, lunch);
    place(days[4], tea, lunch);
    std::vector<std::pair<int, int>> steps;
    EXPECT_EQ(planmenu::PlanMenuDishCount(db(), menu), 2);
    EXPECT_EQ(planmenu::DeletePlanMenuDishes(
                  db(), menu, [&](int done, int total) { steps.emplace_back(done, total); }),
              2);
    EXPECT_EQ(steps.back(), std::make_pair(5, 5));
    EXPECT_EQ(rows(QStringLiteral("plan_menu")), 0);
    // A failure in the middle leaves every row.
    place(days[3], tea, lunch);
    place(days[4], tea, lunch);
    db().executeScript(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON plan_menu WHEN old.id_day=") +
        QString::number(days[4]) + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'x'); END"));
    EXPECT_THROW(planmenu::DeletePlanMenuDishes(db(), menu), db::Error);
    EXPECT_EQ(rows(QStringLiteral("plan_menu")), 2);
}

} // namespace
