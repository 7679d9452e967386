// The plan-menu analyses on the 10-year kitchen with a 30-day plan-menu, against their targets:
// each analysis of the menu analyses window within 300 ms; the whole-plan summary with costs and
// vitamins within 1 s, a day's within 100 ms; the tablet's check figures within 300 ms; the
// analysis table of a cell with costs within 100 ms; the need of a day menu against 100,000 batches
// within 300 ms.
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "planmenu/analysis/cellanalysis.h"
#include "planmenu/analysis/dayexpense.h"
#include "planmenu/analysis/dishrepeats.h"
#include "planmenu/analysis/mealshares.h"
#include "planmenu/analysis/normsanalysis.h"
#include "planmenu/analysis/plansummary.h"
#include "planmenu/analysis/productdishes.h"
#include "planmenu/analysis/stockneed.h"
#include "planmenu/analysis/tabletfigures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace planmenu::analysis;

namespace {

db::Database& kitchenDb() {
    return *core::CurrentDatabase();
}

// The analyses are measured on a 30-day plan-menu of five meals of four dishes a day.
const benchkitchen::Kitchen& planKitchen() {
    benchkitchen::KitchenSize size;
    size.planMenuDays = 30;
    size.dishesPerPlanDay = 20;
    return benchkitchen::Open(size);
}

void BM_SummaryWholePlanWithCostsAndVitamins(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    PlanSummaryOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.dayId = kitchen.planDaysByMeals.front();
    o.withCosts = true;
    o.withVitamins = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPlanSummary(kitchenDb(), o));
}
BENCHMARK(BM_SummaryWholePlanWithCostsAndVitamins)->Unit(benchmark::kMillisecond);

void BM_SummaryOfADay(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    PlanSummaryOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.dayId = kitchen.planDaysByMeals.front();
    o.scope = SummaryScope::Day;
    o.withCosts = true;
    o.withVitamins = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPlanSummary(kitchenDb(), o));
}
BENCHMARK(BM_SummaryOfADay)->Unit(benchmark::kMillisecond);

void BM_CellAnalysisWithCosts(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    const auto row = kitchenDb().queryFirst(
        QStringLiteral("SELECT id_card_recipes, id_eating, id_day FROM plan_menu WHERE id_day=? "
                       "ORDER BY id LIMIT 1"),
        {db::Value(static_cast<long long>(kitchen.planDaysByMeals.front()))});
    CellAnalysisOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.eaterTypeId = kitchen.eaterTypes.front();
    o.cardId = row->at(0).toInt64();
    o.mealId = row->at(1).toInt64();
    o.dayId = row->at(2).toInt64();
    o.withCosts = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCellAnalysis(kitchenDb(), o));
}
BENCHMARK(BM_CellAnalysisWithCosts)->Unit(benchmark::kMillisecond);

void BM_TabletFigures(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state) {
        TabletFigures figures(kitchenDb(), kitchen.menuTypeByMeals, kitchen.eaterTypes.front());
        for (const auto day : kitchen.planDaysByMeals)
            for (std::int64_t meal = 1; meal <= 5; ++meal)
                benchmark::DoNotOptimize(figures.check(day, meal, 500));
    }
}
BENCHMARK(BM_TabletFigures)->Unit(benchmark::kMillisecond);

void BM_NormsAnalysis(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state) {
        const NormsAnalysis a = BuildNormsAnalysis(kitchenDb(), kitchen.menuTypeByMeals);
        benchmark::DoNotOptimize(NormListRows(kitchenDb(), a));
        benchmark::DoNotOptimize(NormsByDayRows(kitchenDb(), a, -1));
    }
}
BENCHMARK(BM_NormsAnalysis)->Unit(benchmark::kMillisecond);

void BM_MealShares(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FillMealShares(kitchenDb(), kitchen.menuTypeByMeals, ShareFactor::Calories));
}
BENCHMARK(BM_MealShares)->Unit(benchmark::kMillisecond);

void BM_DishRepeats(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state)
        benchmark::DoNotOptimize(DishRepeatRows(kitchenDb(), kitchen.menuTypeByMeals));
}
BENCHMARK(BM_DishRepeats)->Unit(benchmark::kMillisecond);

void BM_ProductsByDishes(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state) {
        const auto uses = PlanProductUses(kitchenDb(), kitchen.menuTypeByMeals);
        const AnalysisRows products = PlanProductRows(uses);
        benchmark::DoNotOptimize(
            ProductDishRows(kitchenDb(), uses, ProductIdOfRow(products.front())));
    }
}
BENCHMARK(BM_ProductsByDishes)->Unit(benchmark::kMillisecond);

void BM_NeedAgainstStock(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            NeedAgainstStock(kitchenDb(), kitchen.dayMenus.back(), kitchen.today));
}
BENCHMARK(BM_NeedAgainstStock)->Unit(benchmark::kMillisecond);

// A day menu of 40 dishes on the kitchen's last day: the dishes of its last day menus, with
// their eaters, copied once.
std::int64_t FortyDishDayMenu(const benchkitchen::Kitchen& kitchen) {
    static std::int64_t made = 0;
    if (made != 0)
        return made;
    db::Database& database = kitchenDb();
    db::Transaction transaction(database);
    made = database.insert(
        QStringLiteral("day_menu"),
        {{QStringLiteral("ddate"), db::Value::fromDate(kitchen.today)},
         {QStringLiteral("nom"), QStringLiteral("Б-40")},
         {QStringLiteral("id_type_menu"),
          db::Value(static_cast<long long>(
              database
                  .scalar(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                          {db::Value(static_cast<long long>(kitchen.dayMenus.back()))})
                  .toInt64()))}});
    const auto points =
        database.query(QStringLiteral("SELECT id, id_card_recipe, id_eating FROM day_menu_point "
                                      "ORDER BY id DESC LIMIT 40"));
    for (const db::Row& point : points) {
        const auto copy = database.insert(
            QStringLiteral("day_menu_point"),
            {{QStringLiteral("id_day_menu"), db::Value(static_cast<long long>(made))},
             {QStringLiteral("id_card_recipe"), point.at(1)},
             {QStringLiteral("id_eating"), point.at(2)}});
        database.execute(QStringLiteral("INSERT INTO quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) SELECT ?, id_type_eating, "
                                        "quantity FROM quantity_eating WHERE id_day_menu_point=?"),
                         {db::Value(static_cast<long long>(copy)), point.at(0)});
    }
    transaction.commit();
    return made;
}

void BM_NeedAgainstStockOfFortyDishes(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = FortyDishDayMenu(kitchen);
    for (auto _ : state)
        benchmark::DoNotOptimize(NeedAgainstStock(kitchenDb(), dayMenu, kitchen.today));
}
BENCHMARK(BM_NeedAgainstStockOfFortyDishes)->Unit(benchmark::kMillisecond);

// The day-menu expense of the same day menu: a draft document, so the balances stay.
void BM_DayMenuExpenseOfFortyDishes(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = FortyDishDayMenu(kitchen);
    const std::int64_t menuType =
        kitchenDb()
            .scalar(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                    {db::Value(static_cast<long long>(dayMenu))})
            .toInt64();
    std::int64_t lines = 0;
    for (auto _ : state) {
        const std::int64_t document =
            WriteDayMenuExpense(kitchenDb(), dayMenu, menuType, kitchen.today);
        state.PauseTiming();
        lines = kitchenDb()
                    .scalar(QStringLiteral("SELECT count(*) FROM expense WHERE id_expence_docum=?"),
                            {db::Value(static_cast<long long>(document))})
                    .toInt64();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DayMenuExpenseOfFortyDishes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
