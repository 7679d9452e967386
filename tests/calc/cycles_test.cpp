#include "kitchenfixture.h"

#include "calc/cardcost.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "calc/prices.h"
#include "calc/quantities.h"
#include "prompt/scriptedprompt.h"

#include <functional>

using namespace calc;

namespace {

// A pie whose filling holds a syrup that, by a slip of the recipe, holds the pie again.
class CycleTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        const auto kg = unit(1000);
        const auto flour = product(QStringLiteral("Мука"), kg, 60);    // 0.06 planned
        const auto apple = product(QStringLiteral("Яблоки"), kg, 120); // 0.12
        const auto sugar = product(QStringLiteral("Сахар"), kg, 80);   // 0.08
        const auto r = receipt(QDate(2026, 3, 1), true);
        batch(flour, r, 50, kg); // 0.05 delivered
        batch(apple, r, 100, kg);
        batch(sugar, r, 90, kg);
        pie = card(QStringLiteral("Пирог"));
        filling = card(QStringLiteral("Начинка"));
        syrup = card(QStringLiteral("Сироп"));
        line(pie, flour, 50, 50);
        nested(pie, filling, 40);
        line(filling, apple, 50, 50);
        nested(filling, syrup, 20);
        line(syrup, sugar, 100, 100);
        nested(syrup, pie, 10); // closes the loop
        eaters = eaterType();
        output(pie, eaters, 200);
        day = database().insert(QStringLiteral("days"), {{QStringLiteral("dname"), 1}});
        database().insert(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), day},
                                                        {QStringLiteral("id_card_recipes"), pie},
                                                        {QStringLiteral("id_eating"), 1}});
        dayMenu = database().insert(QStringLiteral("day_menu"),
                                    {{QStringLiteral("ddate"), QStringLiteral("2026-03-15")}});
        const auto point = database().insert(
            QStringLiteral("day_menu_point"),
            {{QStringLiteral("id_card_recipe"), pie}, {QStringLiteral("id_day_menu"), dayMenu}});
        database().insert(QStringLiteral("quantity_eating"),
                          {{QStringLiteral("id_day_menu_point"), point},
                           {QStringLiteral("id_type_eating"), eaters},
                           {QStringLiteral("quantity"), 30}});
    }
    std::int64_t pie = 0, filling = 0, syrup = 0, eaters = 0, day = 0, dayMenu = 0;
    const QString loopText = QStringLiteral(
        "Технологическая карта \"Пирог\" входит сама в себя через вложенные карты: \"Пирог\" → "
        "\"Начинка\" → \"Сироп\" → \"Пирог\". Расчет по этой карте невозможен, исправьте "
        "рецептуру.");
};

// Every entry point leaves out the line that closes the loop, counts the rest (worked out
// by hand below), names the loop once in the calculation's report and throws nothing.
TEST_F(CycleTest, EveryEntryPointCountsTheRestAndReportsTheLoop) {
    const QDate date(2026, 3, 15);
    struct Case {
        const char* what;
        std::function<double(Calculation&)> compute;
        double expected;
    };
    const std::vector<Case> cases{
        // Pie at 100 g: flour 50 g, filling at 40 g (apple 20 g), syrup at 8 g (sugar 8 g).
        {"expanded lines",
         [&](Calculation& c) { return double(ExpandCard(c, pie, 100, pie).size()); }, 3},
        {"price by last delivery: 2.5 + 2 + 0.72",
         [&](Calculation& c) { return PriceByLastDelivery(c, pie, 100, date, true); }, 5.22},
        {"requirement line cost: 3 + 2.4 + 0.64",
         [&](Calculation& c) { return CalcRequirementLineCost(c, pie, 100, false, date); }, 6.04},
        // 200 g portion: flour 100 g, apple 40 g, sugar 16 g.
        {"products at the output: 100 + 40 + 16 g",
         [&](Calculation& c) {
             double grams = 0;
             for (const auto& row : CardOutputProducts(c, pie, eaters, 1))
                 grams += row.grossPerPortion;
             return grams;
         },
         156},
        {"plan-menu rows",
         [&](Calculation& c) { return double(PlanMenuProducts(c, {day}, eaters, 30).size()); }, 3},
        {"day-menu rows",
         [&](Calculation& c) { return double(DayMenuProducts(c, dayMenu, eaters).size()); }, 3},
        {"menu cost by last delivery: 5 + 4 + 1.44",
         [&](Calculation& c) {
             return CalcMenuCost(c, day, eaters, MenuScope::Day, 0, true).lastDelivery;
         },
         10.44},
        // Syrup 8 (the pie in it counts 0), filling 6 + 8 x 0.2, pie 3 + 7.6 x 0.4.
        {"card cost", [&](Calculation& c) { return CardCostCalculator(c).cost(pie); }, 6.04},
        {"composition left incomplete",
         [&](Calculation& c) { return double(NutritionCalculator(c).prepare(pie).complete); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Calculation calc(database());
        EXPECT_NEAR(c.compute(calc), c.expected, 1e-9);
        EXPECT_EQ(calc.report().texts(), QStringList{loopText});
        EXPECT_GT(calc.report().cyclesMet(), 0);
    }
}

// The calls without a calculation show the loop themselves, once each; the stored values
// of a card in the loop stay as they were.
TEST_F(CycleTest, CallsWithoutACalculationWarnOnceAndChangeNothing) {
    const QDate date(2026, 3, 15);
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"quantities", [&] { CardOutputProducts(pie, eaters, 1); }},
        {"plan-menu", [&] { PlanMenuProducts({day}, eaters, 1); }},
        {"day menu", [&] { DayMenuProducts(dayMenu, eaters); }},
        {"last delivery", [&] { PriceByLastDelivery(pie, 100, date, false); }},
        {"requirement line", [&] { CalcRequirementLineCost(pie, 100, true, date); }},
        {"menu cost", [&] { CalcMenuCost(day, eaters, MenuScope::Day, 0, true); }},
        {"card cost", [&] { CalcCardCost(filling, false); }},
        {"composition", [&] { EXPECT_TRUE(CalcCardNutrition(syrup, true).empty()); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        prompt::ScopedScriptedPrompt prompt;
        EXPECT_NO_THROW(call());
        ASSERT_EQ(prompt->messages().size(), 1u);
        EXPECT_EQ(prompt->messages()[0].icon, prompt::Icon::Warning);
        EXPECT_TRUE(prompt->messages()[0].text.contains(QStringLiteral("входит сама в себя")));
    }
    EXPECT_TRUE(field(QStringLiteral("card_recipes"), syrup, QStringLiteral("fat")).isNull());

    Calculation calc(database());
    CardCostCalculator costs(calc);
    EXPECT_EQ(costs.store({pie, filling, syrup}), 0);
    EXPECT_EQ(calc.report().texts().size(), 1); // one loop, whichever card it was met from
    EXPECT_TRUE(field(QStringLiteral("card_recipes"), pie, QStringLiteral("cost")).isNull());
    EXPECT_EQ(RecalcAllCardsNutrition(), QStringList{loopText});
    EXPECT_TRUE(field(QStringLiteral("card_recipes"), pie, QStringLiteral("fat")).isNull());
}

// Callers that walk nested cards on their own stop at the loop with its text.
TEST_F(CycleTest, PathEnteredByHandThrowsAtTheLoop) {
    NestingPath path;
    path.enter(pie);
    path.enter(filling);
    path.enter(syrup);
    try {
        path.enter(pie);
        FAIL() << "no loop met";
    } catch (const NestedCardCycle& cycle) {
        EXPECT_EQ(cycle.chain(), (std::vector<std::int64_t>{pie, filling, syrup, pie}));
        EXPECT_EQ(cycle.text(), loopText);
    }
}

} // namespace
