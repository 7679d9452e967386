#include "kitchenfixture.h"

#include "calc/quantities.h"
#include "prompt/scriptedprompt.h"

#include <cmath>

using namespace calc;

namespace {

class QuantitiesTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        kg = unit(1000);
        gram = unit(1);
        potato = product(QStringLiteral("Картофель"), kg);
        butter = product(QStringLiteral("Масло сливочное"), kg);
        salt = product(QStringLiteral("Соль"), gram);
        soup = card(QStringLiteral("Суп"));
        sauce = card(QStringLiteral("Соус"));
        line(soup, potato, 40, 30);
        line(soup, salt, 1, 1);
        nested(soup, sauce, 20);
        variant(soup, butter, 90, 90);
        comment(soup, butter, 70, 70);
        line(sauce, potato, 50, 40);
        line(sauce, butter, 10, 10);
        eaters = eaterType();
        output(soup, eaters, 250);
    }
    std::int64_t kg = 0, gram = 0, potato = 0, butter = 0, salt = 0, soup = 0, sauce = 0,
                 eaters = 0;
};

TEST_F(QuantitiesTest, ExpandsThreeLevelsRoundingEachLevelAndSkippingNonCountingLines) {
    const auto top = card(QStringLiteral("Запеканка"));
    const auto middle = card(QStringLiteral("Фарш"));
    const auto inner = card(QStringLiteral("Бульон"));
    line(top, potato, 30, 25);
    comment(top, salt, 5, 5);
    variant(top, salt, 5, 5);
    nested(top, middle, 33.3);
    line(middle, butter, 12.5, 10);
    nested(middle, middle, 10); // names its own card: skipped
    nested(middle, inner, 50);
    line(inner, salt, 7.77, 7);

    Calculation calc(database());
    const auto lines = ExpandCard(calc, top, 150, top);
    ASSERT_EQ(lines.size(), 3u);
    // Weight handed down: 33.3 * 150 / 100 = 49.95, then 50 * 49.95 / 100 = 24.975 -> 24.98.
    const std::vector<std::tuple<std::int64_t, double, double, std::int64_t>> expected{
        {potato, 45, 37.5, top}, {butter, 6.24, 5.0, middle}, {salt, 1.94, 1.75, inner}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].productId, std::get<0>(expected[i]));
        EXPECT_DOUBLE_EQ(lines[i].brutto, std::get<1>(expected[i]));
        EXPECT_DOUBLE_EQ(lines[i].netto, std::get<2>(expected[i]));
        EXPECT_EQ(lines[i].ownerCardId, std::get<3>(expected[i]));
        EXPECT_EQ(lines[i].topCardId, top);
        EXPECT_EQ(lines[i].ruleOkr.toInt(), 2);
    }
}

TEST_F(QuantitiesTest, CardOutputForManyEatersSumsEachProductThroughNestedCards) {
    const auto rows = CardOutputProducts(soup, eaters, 25);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Картофель"));
    EXPECT_EQ(rows[1].name, QStringLiteral("Масло сливочное"));
    EXPECT_EQ(rows[2].name, QStringLiteral("Соль"));
    // Potato: 40 g per 100 g of soup plus 50 g per 100 g of the 20 g of sauce.
    EXPECT_DOUBLE_EQ(rows[0].grossPerPortion, 125);
    EXPECT_DOUBLE_EQ(rows[0].grossTotal, 3.125);
    EXPECT_DOUBLE_EQ(rows[0].netPerPortion, 95);
    EXPECT_DOUBLE_EQ(rows[0].netTotal, 2.375);
    EXPECT_DOUBLE_EQ(rows[1].grossPerPortion, 5);
    EXPECT_DOUBLE_EQ(rows[1].grossTotal, 0.125);
    EXPECT_DOUBLE_EQ(rows[2].grossTotal, 62.5); // grams are its unit
    EXPECT_TRUE(CardOutputProducts(soup, eaterType(), 25).empty());
}

TEST_F(QuantitiesTest, ZeroUnitFactorLeavesTheProductOutAndNamesIt) {
    const auto broken = database().insert(
        QStringLiteral("ed_izmer"),
        {{QStringLiteral("ename"), QStringLiteral("пачка")}, {QStringLiteral("koef"), 0}});
    const auto yeast = product(QStringLiteral("Дрожжи"), broken);
    line(sauce, yeast, 3, 3);
    const QString warning = QStringLiteral(
        "Продукт \"Дрожжи\" не учтен в расчете: у его единицы измерения \"пачка\" "
        "коэффициент пересчета равен 0. Исправьте справочник \"Единицы измерения\".");

    Calculation calc(database());
    const auto rows = CardOutputProducts(calc, soup, eaters, 25);
    ASSERT_EQ(rows.size(), 3u); // potato, butter, salt as before
    for (const auto& row : rows) {
        EXPECT_NE(row.productId, yeast);
        EXPECT_TRUE(std::isfinite(row.grossTotal) && std::isfinite(row.netTotal));
    }
    EXPECT_DOUBLE_EQ(rows[0].grossTotal, 3.125);
    EXPECT_EQ(calc.report().texts(), QStringList{warning});

    prompt::ScopedScriptedPrompt prompt; // the call without a calculation says it itself
    EXPECT_EQ(CardOutputProducts(soup, eaters, 25).size(), 3u);
    ASSERT_EQ(prompt->messages().size(), 1u);
    EXPECT_EQ(prompt->messages()[0].icon, prompt::Icon::Warning);
    EXPECT_EQ(prompt->messages()[0].text, warning);
}

TEST_F(QuantitiesTest, DayMenuRowsCarryEatersPerDishAndNestedCardsNameThemselves) {
    const auto unused = eaterType(false);
    const auto none = eaterType();
    output(soup, unused, 250);
    output(soup, none, 250);
    const auto dayMenu =
        database().insert(QStringLiteral("day_menu"), {{QStringLiteral("ddate"), "2026-03-15"}});
    const auto point = database().insert(
        QStringLiteral("day_menu_point"),
        {{QStringLiteral("id_card_recipe"), soup}, {QStringLiteral("id_day_menu"), dayMenu}});
    for (const auto& [type, count] :
         std::vector<std::pair<std::int64_t, int>>{{eaters, 25}, {unused, 10}, {none, 0}})
        database().insert(QStringLiteral("quantity_eating"),
                          {{QStringLiteral("id_day_menu_point"), point},
                           {QStringLiteral("id_type_eating"), type},
                           {QStringLiteral("quantity"), count}});

    const auto rows = DayMenuProducts(dayMenu, eaters);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].productId, potato);
    EXPECT_DOUBLE_EQ(rows[0].grossPerPortion, 100);
    EXPECT_DOUBLE_EQ(rows[0].netPerPortion, 75);
    EXPECT_EQ(rows[0].cardId, soup);
    EXPECT_EQ(rows[0].dishGross, 100.0);
    EXPECT_EQ(rows[0].eaters, 25);
    EXPECT_EQ(rows[2].cardId, sauce);
    EXPECT_DOUBLE_EQ(rows[2].grossPerPortion, 25);
    EXPECT_FALSE(rows[2].dishGross.has_value());
    EXPECT_EQ(rows[2].eaters, 25);
    EXPECT_TRUE(DayMenuProducts(dayMenu, unused).empty());
    EXPECT_TRUE(DayMenuProducts(dayMenu, none).empty());
}

TEST_F(QuantitiesTest, PlanMenuGivesRowsPerPlacementWithTheProductsRoundingRule) {
    std::vector<std::int64_t> days;
    for (int i = 0; i < 3; ++i) {
        days.push_back(database().insert(QStringLiteral("days"), {{QStringLiteral("dname"), i}}));
        database().insert(QStringLiteral("plan_menu"), {{QStringLiteral("id_day"), days.back()},
                                                        {QStringLiteral("id_card_recipes"), soup}});
    }
    const auto rows = PlanMenuProducts({days[0], days[1]}, eaters, 30);
    ASSERT_EQ(rows.size(), 8u);
    // A nested card's products carry no rule of their own.
    for (const auto& row : rows) {
        EXPECT_EQ(row.eaters, 30);
        EXPECT_EQ(row.ruleOkr.isNull(), row.cardId == sauce) << row.productId;
        if (row.cardId == soup) {
            EXPECT_EQ(row.ruleOkr.toInt(), 2);
        }
    }
    EXPECT_EQ(rows[3].cardId, sauce);
    EXPECT_DOUBLE_EQ(rows[3].grossPerPortion, 5); // butter: 10 g per 100 g of 50 g sauce
    EXPECT_TRUE(PlanMenuProducts({days[0]}, eaterType(false), 30).empty());
}

} // namespace
