#include "kitchenfixture.h"

#include "calc/calculation.h"
#include "calc/menucost.h"

using namespace calc;

namespace {

class MenuCostTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        const auto litre = unit(1000);
        const auto milk = product(QStringLiteral("Молоко"), litre, 55);
        const auto flour = product(QStringLiteral("Мука"), litre, 20);
        const auto sugar = product(QStringLiteral("Сахар"), litre, 70); // never delivered
        const auto r = receipt(QDate(2026, 3, 1), true);
        batch(milk, r, 60, litre);
        batch(flour, r, 30, litre);
        soup = card(QStringLiteral("Суп молочный"), 0, 10);
        const auto roux = card(QStringLiteral("Пассеровка"), 0, 90);
        tea = card(QStringLiteral("Чай"));
        line(soup, milk, 200, 200); // 500 g: 30 by delivery, 27.5 planned
        nested(soup, roux, 20);     // 50 g of roux
        line(roux, flour, 40, 40);  // 20 g: 0.6 by delivery, 0.4 planned
        line(tea, sugar, 10, 10);   // 20 g: 1.4 planned
        eaters = eaterType();
        output(soup, eaters, 250);
        output(tea, eaters, 200);
        byMeals = database().insert(QStringLiteral("type_menu"), {{QStringLiteral("status"), 0}});
        const auto byCategories =
            database().insert(QStringLiteral("type_menu"), {{QStringLiteral("status"), 1}});
        day1 = day(byMeals);
        day2 = day(byMeals);
        day3 = day(byCategories);
        place(day1, soup, 1, 2);
        place(day1, tea, 2, 1);
        place(day2, soup, 1, 2);
        place(day3, soup, 2, 1);
        place(day3, tea, 1, 2);
    }
    std::int64_t day(std::int64_t menuType) {
        return database().insert(QStringLiteral("days"),
                                 {{QStringLiteral("id_type_menu"), menuType}});
    }
    void place(std::int64_t dayId, std::int64_t cardId, int meal, int category) {
        database().insert(QStringLiteral("plan_menu"),
                          {{QStringLiteral("id_day"), dayId},
                           {QStringLiteral("id_card_recipes"), cardId},
                           {QStringLiteral("id_eating"), meal},
                           {QStringLiteral("id_type_meal"), category}});
    }
    std::int64_t soup = 0, tea = 0, eaters = 0, byMeals = 0, day1 = 0, day2 = 0, day3 = 0;
};

TEST_F(MenuCostTest, ScopesWithoutMarkup) {
    struct Case {
        const char* what;
        std::int64_t id;
        MenuScope scope;
        std::int64_t group, cardId;
        double lastDelivery, planned;
    };
    const std::vector<Case> cases{
        {"menu type: soup twice, tea once", byMeals, MenuScope::MenuType, 0, 0, 61.2, 57.2},
        {"day", day1, MenuScope::Day, 0, 0, 30.6, 29.3},
        {"meal 1 of a day planned by meals", day1, MenuScope::Group, 1, 0, 30.6, 27.9},
        {"category 1 of a day planned by categories", day3, MenuScope::Group, 1, 0, 30.6, 27.9},
        {"one dish", day1, MenuScope::Dish, 2, tea, 0, 1.4},
        {"empty scope", day1, MenuScope::Group, 9, 0, 0, 0},
    };
    // Each case on a calculation of its own, then all on one shared calculation, as an
    // analysis makes its many calls: the figures are the same.
    Calculation shared(database());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cost = CalcMenuCost(c.id, eaters, c.scope, c.group, true, c.cardId);
        EXPECT_NEAR(cost.lastDelivery, c.lastDelivery, 1e-9);
        EXPECT_NEAR(cost.planned, c.planned, 1e-9);
        const auto again = CalcMenuCost(shared, c.id, eaters, c.scope, c.group, true, c.cardId);
        EXPECT_EQ(again.lastDelivery, cost.lastDelivery);
        EXPECT_EQ(again.planned, cost.planned);
    }
    const auto none = CalcMenuCost(day1, eaterType(), MenuScope::Day, 0, true);
    EXPECT_EQ(none.lastDelivery, 0);
    EXPECT_EQ(none.planned, 0);
}

TEST_F(MenuCostTest, DishMarkupCoversItsNestedCardsInBothCosts) {
    settingsRow(false, true, 20);
    const auto cost = CalcMenuCost(day1, eaters, MenuScope::Day, 0, false);
    // Soup +10 %: 33 + 0.66 and 30.25 + 0.44; tea +20 % (general): 0 and 1.68.
    EXPECT_NEAR(cost.lastDelivery, 33.66, 1e-9);
    EXPECT_NEAR(cost.planned, 32.37, 1e-9);
    const auto plain = CalcMenuCost(day1, eaters, MenuScope::Day, 0, true);
    EXPECT_NEAR(plain.lastDelivery, 30.6, 1e-9);
}

TEST_F(MenuCostTest, ProductWithoutPlannedPricePerGramCountsOnlyWithSeasonality) {
    // A lemon delivered at 0.2 per gram, 10 g in the tea, with a planned price but no way
    // to form it per gram: no unit, or a unit whose factor is 0.
    const auto r = receipt(QDate(2026, 3, 2), true);
    const auto noUnit = product(QStringLiteral("Лимон"), std::nullopt, 100);
    const auto zeroUnit = product(QStringLiteral("Лайм"), unit(0), 100);
    struct Case {
        const char* what;
        std::int64_t lemon;
        bool seasonal;
        double lastDelivery, planned;
    };
    const std::vector<Case> cases{
        {"no unit, no seasonality: adds to neither cost", noUnit, false, 0, 1.4},
        {"no unit, seasonality: its delivery counts", noUnit, true, 2, 1.4},
        {"factor 0, no seasonality: adds to neither cost", zeroUnit, false, 0, 1.4},
        {"factor 0, seasonality: its delivery counts", zeroUnit, true, 2, 1.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database().execute(QStringLiteral("DELETE FROM recipes WHERE id_card_recipes=? AND "
                                          "id_product<>(SELECT id FROM products WHERE "
                                          "pname='Сахар')"),
                           {tea});
        batch(c.lemon, r, 200, unit(1000));
        line(tea, c.lemon, 5, 5);
        settingsRow(c.seasonal, false);
        const auto cost = CalcMenuCost(day1, eaters, MenuScope::Dish, 2, true, tea);
        EXPECT_NEAR(cost.lastDelivery, c.lastDelivery, 1e-9);
        EXPECT_NEAR(cost.planned, c.planned, 1e-9);
    }
}

} // namespace
