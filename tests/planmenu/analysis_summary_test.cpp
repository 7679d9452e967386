// The plan-menu summary per type of eater and the analysis table of a tablet cell.
#include "analysis_fixture.h"

#include "calc/calculation.h"
#include "calc/menucost.h"
#include "core/progressbar.h"
#include "planmenu/analysis/cellanalysis.h"
#include "planmenu/analysis/plansummary.h"
#include "vb/clock.h"

using namespace planmenu::analysis;

namespace {

class SummaryTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        menu = menuType(QStringLiteral("Основное"));
        children = eaterType(QStringLiteral("Дети"), menu);
        adults = eaterType(QStringLiteral("Взрослые"), menu);
        eaterType(QStringLiteral("Гости"), menu, false);
        day1 = day(menu, QStringLiteral("День 1"));
        day2 = day(menu, QStringLiteral("День 2"));
        day3 = day(menu, QStringLiteral("День 3"));
        breakfast = meal(QStringLiteral("Завтрак \"ранний\""));
        lunch = meal(QStringLiteral("Обед"));
        porridge = dish(QStringLiteral("Каша"), 10, 5, 20, 150);
        tea = dish(QStringLiteral("Чай"), 4, 2, 10, 80);
        output(porridge, children, 200);
        output(porridge, adults, 250);
        output(tea, children, 100);
        plan(day1, breakfast, porridge);
        plan(day1, breakfast, tea);
        plan(day2, lunch, porridge);
        physiologicalNorm(children, 60, 70, 250, 1800);
    }
    PlanSummary summary(SummaryScope scope, bool costs = false, bool vitamins = true,
                        std::int64_t dayId = 0, const QString& group = {}) {
        PlanSummaryOptions o;
        o.menuTypeId = menu;
        o.dayId = dayId ? dayId : day1;
        o.groupName = group;
        o.scope = scope;
        o.withCosts = costs;
        o.withVitamins = vitamins;
        return BuildPlanSummary(db(), o);
    }
    std::int64_t menu = 0, children = 0, adults = 0, day1 = 0, day2 = 0, day3 = 0;
    std::int64_t breakfast = 0, lunch = 0, porridge = 0, tea = 0;
};

TEST_F(SummaryTest, WholePlanTotalsAndDailyAveragesWithNorms) {
    db().execute(QStringLiteral("DELETE FROM vitamin"));
    const PlanSummary s = summary(SummaryScope::WholePlan);
    ASSERT_TRUE(s.showPanel);
    ASSERT_EQ(s.columns.size(), 4u);
    EXPECT_EQ(s.columns[2].caption, QStringLiteral("Взрослые"));
    EXPECT_EQ(s.columns[3].caption, QStringLiteral("Дети"));
    ASSERT_EQ(s.rows.size(), 14u);
    EXPECT_EQ(texts(s.rows[0]), (QStringList{"", "В целом:"}));
    EXPECT_TRUE(s.rows[0].cells[1].bold);
    EXPECT_EQ(texts(s.rows[1]), (QStringList{"", "Белки, г", "50", "44"}));
    EXPECT_EQ(texts(s.rows[4]), (QStringList{"", "Калории, ккал", "750", "680"}));
    EXPECT_EQ(s.rows[5].text(1), QStringLiteral("Стоимость по факт.(по плановым)ценам|чел,руб."));
    EXPECT_EQ(s.rows[5].text(3), QString()); // costs are off
    EXPECT_EQ(texts(s.rows[6]), (QStringList{"", "Суммарный объем блюд, г", "500", "500"}));
    EXPECT_EQ(texts(s.rows[7]), (QStringList{"", "В среднем:", "Факт(норма)", "Факт(норма)"}));
    EXPECT_TRUE(s.rows[7].cells[3].bold);
    // Three planned days, one of them without dishes; the adults have no norms.
    EXPECT_EQ(texts(s.rows[8]), (QStringList{"", "Белки, г", "16,667", "14,667 (60)"}));
    EXPECT_EQ(texts(s.rows[11]), (QStringList{"", "Калории, ккал", "250", "226,667 (1800)"}));
    EXPECT_EQ(s.rows[12].text(1), QStringLiteral("Стоимость по факт.(по плановым)ценам|чел, руб."));
    EXPECT_EQ(texts(s.rows[13]), (QStringList{"", "Суммарный объем блюд", "167", "167"}));
    const std::vector<int> widths = PlanSummaryWidths(s, 9000);
    EXPECT_EQ(widths, (std::vector<int>{500, 3000, 3000, 3000}));
}

TEST_F(SummaryTest, DayAndMealViewsWithNormsAndVitamins) {
    db().execute(QStringLiteral("DELETE FROM vitamin"));
    const std::int64_t c = vitamin(QStringLiteral("C"), true);
    add(QStringLiteral("CARD_VITAMIN"), {{QStringLiteral("id_vitamin"), Id(c)},
                                         {QStringLiteral("id_card_recipes"), Id(porridge)},
                                         {QStringLiteral("kol"), 12.34567}});
    const auto norm = db().scalar(QStringLiteral("SELECT IDF FROM FNORMS")).toInt64();
    add(QStringLiteral("FNORMS_VIT"), {{QStringLiteral("idf"), Id(norm)},
                                       {QStringLiteral("id_vitamin"), Id(c)},
                                       {QStringLiteral("kol"), 60}});
    const PlanSummary d = summary(SummaryScope::Day);
    EXPECT_EQ(d.dayCaption, QStringLiteral("День 1"));
    ASSERT_EQ(d.rows.size(), 8u);
    EXPECT_EQ(texts(d.rows[0]), (QStringList{"", "", "Факт(норма)", "Факт(норма)"}));
    EXPECT_EQ(texts(d.rows[1]), (QStringList{"", "Белки, г", "25", "24 (60)"}));
    // The tea has no vitamin amounts and counts with 0.
    EXPECT_EQ(texts(d.rows[5]), (QStringList{"", "C, мг", "30,8642", "24,6913(60)"}));
    EXPECT_EQ(texts(d.rows[7]), (QStringList{"", "Суммарный объем блюд, г", "250", "300"}));

    // The meal is found by its name as it is, quote and all.
    const PlanSummary m =
        summary(SummaryScope::Meal, false, true, day1, QStringLiteral("Завтрак \"ранний\""));
    EXPECT_EQ(m.groupCaption, QStringLiteral("Завтрак \"ранний\""));
    EXPECT_EQ(texts(m.rows[1]), (QStringList{"", "Белки, г", "25", "24 (60)"}));
    const PlanSummary none = summary(SummaryScope::Meal, false, true, day1, QStringLiteral("Ужин"));
    EXPECT_EQ(texts(none.rows[1]), (QStringList{"", "Белки, г"}));

    const PlanSummary w = summary(SummaryScope::WholePlan);
    ASSERT_EQ(w.rows.size(), 16u);
    EXPECT_EQ(texts(w.rows[5]), (QStringList{"", "C, мг", "61,7284", "49,3827"}));
    EXPECT_EQ(texts(w.rows[13]), (QStringList{"", "C, мг", "20,5761", "16,4609(60)"}));
}

TEST_F(SummaryTest, PanelHiddenOrEmpty) {
    EXPECT_FALSE(summary(SummaryScope::WholePlan, false, true, day3).showPanel);
    PlanSummaryOptions o;
    o.menuTypeId = menu;
    o.listsEmpty = true;
    const PlanSummary empty = BuildPlanSummary(db(), o);
    EXPECT_TRUE(empty.showPanel);
    EXPECT_TRUE(empty.rows.empty());
    db().execute(QStringLiteral("UPDATE type_eating SET status=0"));
    EXPECT_FALSE(summary(SummaryScope::Day).showPanel);
}

TEST_F(SummaryTest, CostsEqualTheMenuCostingAndMissingCurrency) {
    const auto g = group(QStringLiteral("Крупы"));
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto oats = product(QStringLiteral("Овсянка"), g, kg);
    line(porridge, oats, 100, 90);
    batch(oats, receipt(QDate(2026, 3, 1), true), storage(QStringLiteral("Склад")), kg, 10, 80);
    db().execute(QStringLiteral("DELETE FROM VALUTA"));
    // The costing of every day and type of eater shows its progress, and hides it at the end.
    std::vector<int> progress;
    bool shown = false;
    const core::ProgressBarSink previous = core::SetProgressBarSink(
        {[&](int, int maximum) {
             progress.push_back(-maximum);
             shown = true;
         },
         [&](int value) { progress.push_back(value); }, [&] { shown = false; }});
    const PlanSummary s = summary(SummaryScope::WholePlan, true, false);
    core::SetProgressBarSink(previous);
    EXPECT_EQ(progress, (std::vector<int>{-6, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(s.costComputed);
    EXPECT_EQ(s.rows[5].text(1), QStringLiteral("Стоимость по факт.(по плановым)ценам|чел,"));
    calc::Calculation calc(db());
    double actual = 0, planned = 0;
    for (const auto d : {day1, day2, day3}) {
        const auto cost = calc::CalcMenuCost(calc, d, children, calc::MenuScope::Day, 0, true);
        actual += calc::RoundHalfEven(static_cast<float>(cost.lastDelivery), 3);
        planned += calc::RoundHalfEven(cost.planned, 3);
    }
    EXPECT_GT(actual, 0);
    EXPECT_EQ(s.rows[5].text(3), NumberText(actual) + "(" + NumberText(planned) + ")");
    EXPECT_EQ(s.rows[12].text(3), NumberText(calc::RoundHalfEven(actual / 3, 3)) + "(" +
                                      NumberText(calc::RoundHalfEven(planned / 3, 3)) + ")");
    EXPECT_FALSE(summary(SummaryScope::WholePlan, false, false).costComputed);
}

class CellAnalysisTest : public SummaryTest {
protected:
    CellAnalysis table(std::int64_t card, std::int64_t mealId, std::int64_t dayId,
                       bool costs = false, bool vitamins = false) {
        CellAnalysisOptions o;
        o.menuTypeId = menu;
        o.eaterTypeId = children;
        o.cardId = card;
        o.mealId = mealId;
        o.dayId = dayId;
        o.withCosts = costs;
        o.withVitamins = vitamins;
        return BuildCellAnalysis(db(), o);
    }
};

TEST_F(CellAnalysisTest, RowsSharesAndRedRules) {
    db().execute(QStringLiteral("DELETE FROM vitamin"));
    // Day 1 for the children: protein 24 g, fat 12 g, carbohydrate 50 g, 380 kcal.
    const CellAnalysis t = table(porridge, breakfast, day1);
    ASSERT_EQ(t.columns.size(), 9u);
    EXPECT_EQ(texts(t.rows[0]), (QStringList{"", "блюда", "20", " ", "10", " ", "40", " ", "300"}));
    EXPECT_EQ(texts(t.rows[2]),
              (QStringList{"", "дня", "24", "25,3", "12", "28,4", "50", "52,6", "380"}));
    EXPECT_TRUE(red(t.rows[2], 3)); // 25.3 % of protein, above 15
    EXPECT_EQ(texts(t.rows[4]), (QStringList{"", "норм (среднесуточное)", "60", "10 - 15", "70",
                                             "30 - 32", "250", "55 - 60", "1800"}));
    EXPECT_TRUE(t.rows[4].cells[1].bold);
    EXPECT_TRUE(red(t.rows[2], 2));  // 24 g against a norm of 60 g
    EXPECT_TRUE(red(t.rows[2], 5));  // 28.4 % of fat, below 30
    EXPECT_TRUE(red(t.rows[2], 7));  // 52.6 % of carbohydrate, below 55
    EXPECT_FALSE(red(t.rows[0], 2)); // the dish row is never red
    // The average over three days.
    EXPECT_EQ(t.rows[3].text(2), QStringLiteral("14,67"));
    // No cell chosen: dashes, never red.
    const CellAnalysis none = table(0, 0, 0);
    EXPECT_EQ(texts(none.rows[2]), (QStringList{"", "дня", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(red(none.rows[2], 2));
    const auto widths = ColumnWidths(t.columns, 13000);
    EXPECT_EQ(widths[1], 1857);
    EXPECT_EQ(widths[2], 1000);
    EXPECT_EQ(ColumnWidths(t.columns, 3000)[1], 500);
}

TEST_F(CellAnalysisTest, PlannedCostOfTheNormRow) {
    vb::Clock::setFixed(QDateTime(QDate(2026, 2, 15), QTime(10, 0)));
    const auto plannedCost = [this](const char* date, double cost) {
        add(QStringLiteral("PLSTOIM"), {{QStringLiteral("id_type_eating"), Id(children)},
                                        {QStringLiteral("pldate"), QString::fromUtf8(date)},
                                        {QStringLiteral("stoim"), cost}});
    };
    plannedCost("2026-01-01", 50);
    plannedCost("2026-03-01", 55);
    EXPECT_EQ(PlannedCostPerPerson(db(), children, vb::Clock::today()), 50);
    plannedCost("2026-01-01", 52);
    EXPECT_EQ(PlannedCostPerPerson(db(), children, vb::Clock::today()), 52);
    const CellAnalysis t = table(porridge, breakfast, day1, true);
    ASSERT_EQ(t.columns.size(), 11u);
    EXPECT_EQ(t.rows[4].text(9), QStringLiteral("52"));
    EXPECT_EQ(t.rows[4].text(10), QStringLiteral("52"));
    vb::Clock::clearFixed();
}

} // namespace
