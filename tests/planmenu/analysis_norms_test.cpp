// The norms analysis, the distribution over meals, the repetition of dishes and the products
// of a plan-menu by dishes, built without a window.
#include "analysis_fixture.h"

#include "planmenu/analysis/analysisperiod.h"
#include "planmenu/analysis/dishrepeats.h"
#include "planmenu/analysis/mealshares.h"
#include "planmenu/analysis/normsanalysis.h"
#include "planmenu/analysis/productdishes.h"

using namespace planmenu::analysis;

namespace {

// Builds two days of one menu type, each with porridge at breakfast for children. Porridge holds
// 50 of groats and 100 of milk per 100 g, plus 10 of the nested sauce with its salt. Norms exist
// for groats, milk, curd and meat, and none for salt.
class NormsTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        menu = menuType(QStringLiteral("Основное"));
        children = eaterType(QStringLiteral("Дети"), menu);
        day1 = day(menu, QStringLiteral("День 1"));
        day2 = day(menu, QStringLiteral("День 2"));
        breakfast = meal(QStringLiteral("Завтрак"));
        const auto g = group(QStringLiteral("Продукты"));
        const auto kg = unit(QStringLiteral("кг"), 1000);
        groats = product(QStringLiteral("Крупа"), g, kg);
        milk = product(QStringLiteral("Молоко"), g, kg);
        curd = product(QStringLiteral("Творог"), g, kg);
        meat = product(QStringLiteral("Мясо"), g, kg);
        salt = product(QStringLiteral("Соль"), g, kg);
        porridge = dish(QStringLiteral("Каша"), 5, 5, 20, 150);
        line(porridge, groats, 50, 50);
        line(porridge, milk, 100, 100);
        sauce = dish(QStringLiteral("Соус"), 1, 1, 1, 10, QStringLiteral("7"));
        line(sauce, salt, 5, 5);
        nested(porridge, sauce, 10, 10);
        // A 200 g portion doubles the per-100 g amounts: 100 g of groats and 200 g of milk a day.
        output(porridge, children, 200);
        plan(day1, breakfast, porridge);
        plan(day2, breakfast, porridge);
        foodNorm(children, groats, 50, QStringLiteral("Крупы"));
        foodNorm(children, milk, 200, QStringLiteral("Молочные"));
        foodNorm(children, curd, 200, QStringLiteral("Молочные"));
        foodNorm(children, meat, 100, QStringLiteral("Мясо"));
    }
    std::int64_t menu = 0, children = 0, day1 = 0, day2 = 0, breakfast = 0;
    std::int64_t groats = 0, milk = 0, curd = 0, meat = 0, salt = 0, porridge = 0, sauce = 0;
};

TEST_F(NormsTest, PeriodListWithProductsWithoutNormAndGroupTotals) {
    // The schema is read again at the end, so building the analysis may add or drop no schema
    // object.
    const QStringList before = schemaObjects();
    const NormsAnalysis a = BuildNormsAnalysis(db(), menu);
    EXPECT_EQ(a.days, 2);
    // Groats: 100 planned against a norm of 50 gives a difference of 50 and 200 %, marked red.
    // Dairy meets its 200 exactly. Meat has no planned product, so 0 against 100 gives -100 and 0
    // %, red in the percent column.
    const AnalysisRows rows = NormListRows(db(), a);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(texts(rows[0]),
              (QStringList{"", "Продукты, которые есть в ПМ, но нет в нормах", "", "", " ", " "}));
    EXPECT_EQ(texts(rows[1]).value(1), QStringLiteral("Дети"));
    // The salt comes through the nested sauce: 10 g of sauce per 100 g, 5 g of salt in it.
    EXPECT_EQ(texts(rows[2]), (QStringList{"", "Соль", "", "-", " ", " "}));
    EXPECT_EQ(texts(rows[3]).value(1), QStringLiteral("Итог"));
    EXPECT_EQ(texts(rows[5]), (QStringList{"", "Крупы", "100", "50", "50", "200"}));
    EXPECT_TRUE(red(rows[5], 1));
    EXPECT_EQ(texts(rows[6]), (QStringList{"", "Крупа", "100", "", " ", " "}));
    EXPECT_EQ(texts(rows[7]), (QStringList{"", "Молочные", "200", "200", "0", "100"}));
    EXPECT_FALSE(red(rows[7], 1));
    EXPECT_EQ(texts(rows[8]), (QStringList{"", "Молоко", "200", "", " ", " "}));
    // A group without any planned product is listed through its lowest product, plan 0.
    EXPECT_EQ(texts(rows[9]), (QStringList{"", "Мясо", "0", "100", "-100", "0"}));
    EXPECT_TRUE(red(rows[9], 5));
    EXPECT_EQ(texts(rows[10]), (QStringList{"", "Мясо", "0", "", " ", " "}));
    EXPECT_EQ(rows[11].kind, RowKind::Closing);
    EXPECT_EQ(schemaObjects(), before);
}

TEST_F(NormsTest, ByDayListsStartEveryLevelAfresh) {
    const NormsAnalysis a = BuildNormsAnalysis(db(), menu);
    // One day gives just its eater heading, groups and products. -1 asks for every day, each under
    // its own day heading.
    const AnalysisRows one = NormsByDayRows(db(), a, day1);
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(texts(one[0]).value(1), QStringLiteral("Дети"));
    EXPECT_EQ(texts(one[1]), (QStringList{"", "Крупы", "100", "50", "50", "200"}));
    EXPECT_EQ(texts(one[3]), (QStringList{"", "Молочные", "200", "200", "0", "100"}));
    const AnalysisRows all = NormsByDayRows(db(), a, -1);
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[0].kind, RowKind::DayHeading);
    EXPECT_EQ(all[0].text(1), QStringLiteral("День 1"));
    EXPECT_EQ(all[6].text(1), QStringLiteral("День 2"));
    // The second day lists its type of eater and its groups again, with their own totals.
    EXPECT_EQ(all[7].kind, RowKind::EaterHeading);
    EXPECT_EQ(texts(all[8]), (QStringList{"", "Крупы", "100", "50", "50", "200"}));
}

TEST_F(NormsTest, PeriodOfDaysDividesByTheStoredCount) {
    // The run starts at day 2 with a count of 10, but only day 2 exists from there. One day is
    // analysed while the divisor is the stored 10, so 100 g of groats shows as 10.
    SaveAnalysisPeriod(db(), menu, {false, day2, 10});
    EXPECT_EQ(DayRangeCondition(db(), menu), (std::vector<std::int64_t>{day2}));
    const NormsAnalysis a = BuildNormsAnalysis(db(), menu);
    EXPECT_EQ(a.days, 10);
    // 100 g of groats on the one analysed day, divided by ten.
    const AnalysisRows rows = NormListRows(db(), a);
    const auto groups = std::count_if(rows.begin(), rows.end(), [](const AnalysisRow& r) {
        return r.kind == RowKind::NormGroup && r.text(1) == QStringLiteral("Крупы") &&
               r.text(2) == QLatin1String("10");
    });
    EXPECT_EQ(groups, 1);
}

TEST_F(NormsTest, ProductsByDishesListEachUseOnce) {
    // A second eater type and a soup that also holds salt add more uses, yet each product is
    // listed once. Only products found in the plan appear: curd and meat have norms but no dish.
    const auto adults = eaterType(QStringLiteral("Взрослые"), menu);
    output(porridge, adults, 250);
    const auto soup = dish(QStringLiteral("Суп"), 1, 1, 1, 50, QStringLiteral("3"));
    // numRec is shown after the card number, as in "3/12 Суп".
    db().execute(QStringLiteral("UPDATE card_recipes SET numRec='12' WHERE id=?"), {Id(soup)});
    line(soup, salt, 1, 1);
    const auto day3 = day(menu, QStringLiteral("День 3"));
    plan(day1, breakfast, soup);
    plan(day3, breakfast, porridge);
    const auto uses = PlanProductUses(db(), menu);
    const AnalysisRows products = PlanProductRows(uses);
    QStringList names;
    for (const auto& r : products)
        names << r.text(1);
    EXPECT_EQ(names, (QStringList{"Крупа", "Молоко", "Соль"}));
    // Salt is used on day 1 through the porridge's sauce and in the soup, then in the porridge on
    // days 2 and 3, one row each. A direct use leaves the nested-card column blank.
    const AnalysisRows dishes = ProductDishRows(db(), uses, salt);
    ASSERT_EQ(dishes.size(), 4u);
    // Day 1: the porridge's sauce (by the nested card's name "Соус") and the soup directly.
    EXPECT_EQ(texts(dishes[0]).mid(1, 3), (QStringList{"День 1", "1 Каша", "7 Соус"}));
    EXPECT_EQ(texts(dishes[1]).mid(1, 3), (QStringList{"День 1", "3/12 Суп", " "}));
    EXPECT_EQ(texts(dishes[2]).value(1), QStringLiteral("День 2"));
    AnalysisRows marked = products;
    // The chosen product's name turns red in a copy of the rows; salt is third and groats first.
    MarkChosenProduct(marked, salt);
    EXPECT_TRUE(red(marked[2], 1));
    EXPECT_FALSE(red(marked[0], 1));
}

TEST_F(NormsTest, MealSharesOverThePeriodAndByDay) {
    const auto lunch = meal(QStringLiteral("Обед"));
    const auto dinner = meal(QStringLiteral("Ужин"));
    const auto soup = dish(QStringLiteral("Суп"), 1, 1, 1, 350);
    output(soup, children, 200);
    plan(day1, lunch, soup);
    plan(day2, lunch, soup);
    // A true status makes proz1 to proz2 a range, shown as "20 - 25"; otherwise proz1 alone is the
    // norm.
    const auto norm = [this](std::int64_t mealId, bool range, int p1, int p2) {
        add(QStringLiteral("rasps_call"), {{QStringLiteral("id_eating"), Id(mealId)},
                                           {QStringLiteral("status"), db::Value::fromBool(range)},
                                           {QStringLiteral("proz1"), p1},
                                           {QStringLiteral("proz2"), p2}});
    };
    norm(breakfast, true, 20, 25);
    norm(lunch, false, 40, 0);
    norm(dinner, false, 20, 0);
    // Shares of the day's calories are scaled by sumdolpotr. Breakfast has 150 × 2 = 300 kcal and
    // lunch 350 × 2 = 700 kcal of 1000, so 30 % × 0.8 = 24 and 70 % × 0.8 = 56. Supper has no
    // dish, so its share is empty and marked red.
    db().execute(QStringLiteral("UPDATE type_menu SET sumdolpotr=80 WHERE id=?"), {Id(menu)});
    const MealShares s = FillMealShares(db(), menu, ShareFactor::Calories);
    ASSERT_EQ(s.period.size(), 4u);
    EXPECT_EQ(s.period[0].text(1), QStringLiteral("Дети"));
    EXPECT_EQ(texts(s.period[1]), (QStringList{"", "Завтрак", "24", "20 - 25"}));
    EXPECT_EQ(texts(s.period[2]), (QStringList{"", "Обед", "56", "40"}));
    EXPECT_EQ(texts(s.period[3]), (QStringList{"", "Ужин", "", "20"}));
    EXPECT_TRUE(red(s.period[3], 1));
    // Each day names its type of eater again.
    ASSERT_EQ(s.byDay.size(), 8u);
    EXPECT_EQ(s.byDay[0].text(1), QStringLiteral("День 1"));
    EXPECT_TRUE(red(s.byDay[0], 1));
    EXPECT_EQ(s.byDay[5].kind, RowKind::EaterHeading);
    // Protein gives 10 g of 12, which is 83.3 %; × 0.8 this is 66.7, printed with a comma.
    const MealShares protein = FillMealShares(db(), menu, ShareFactor::Protein);
    // Protein: 10 g at breakfast, 2 g at lunch.
    EXPECT_EQ(protein.period[1].text(2), QStringLiteral("66,7"));
}

class RepeatTest : public AnalysisTest {};

// Ten days and dishes А to Д, read in that row order. А on days 2 and 4 (two apart) repeats, and Б
// on days 2 and 5 (three apart) does not. В on day 10 and day 1 repeats across the end of the
// cycle, Г twice on day 3 repeats, and Д served once does not.
TEST_F(RepeatTest, DishesAgainWithinThreeDaysAcrossTheCycle) {
    const auto menu = menuType(QStringLiteral("Десятидневное"));
    std::vector<std::int64_t> days;
    for (int i = 1; i <= 10; ++i)
        days.push_back(day(menu, QStringLiteral("День %1").arg(i)));
    const auto m1 = meal(QStringLiteral("Завтрак"));
    const auto m2 = meal(QStringLiteral("Ужин"));
    const auto a = dish(QStringLiteral("А"), 1, 1, 1, 1);
    const auto b = dish(QStringLiteral("Б"), 1, 1, 1, 1);
    const auto c = dish(QStringLiteral("В"), 1, 1, 1, 1);
    const auto d = dish(QStringLiteral("Г"), 1, 1, 1, 1);
    const auto e = dish(QStringLiteral("Д"), 1, 1, 1, 1);
    plan(days[1], m1, a);
    plan(days[3], m1, a);
    plan(days[1], m1, b);
    plan(days[4], m1, b);
    plan(days[9], m1, c);
    plan(days[0], m1, c);
    plan(days[2], m1, d);
    plan(days[2], m2, d);
    plan(days[6], m1, e);
    const AnalysisRows rows = DishRepeatRows(db(), menu);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<bool> repeated{true, false, true, true, false};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(red(rows[i], 2), repeated[i]) << rows[i].text(2).toStdString();
    // Г's serving days list both meals of day 3, each red as a repeat.
    const AnalysisRows served = ServingDayRows(db(), menu, d);
    ASSERT_EQ(served.size(), 2u);
    EXPECT_TRUE(red(served[0], 1));
    EXPECT_TRUE(red(served[1], 1));

    // In a two-day cycle, a dish served once comes back two days later, so it counts as a repeat.
    const auto shortMenu = menuType(QStringLiteral("Двухдневное"));
    const auto only = day(shortMenu, QStringLiteral("День 1"));
    day(shortMenu, QStringLiteral("День 2"));
    plan(only, m1, e);
    EXPECT_TRUE(red(DishRepeatRows(db(), shortMenu)[0], 2));
}

} // namespace
