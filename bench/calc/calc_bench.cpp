#include "calc/cardcost.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_NutrientsOfEveryCard(benchmark::State& state) {
    benchkitchen::Open();
    for (auto _ : state) {
        const auto cycles = calc::RecalcAllCardsNutrition();
        benchmark::DoNotOptimize(cycles);
    }
}
BENCHMARK(BM_NutrientsOfEveryCard)->Unit(benchmark::kMillisecond);

void BM_CostOfEveryCard(benchmark::State& state) {
    benchkitchen::Open();
    auto& database = *core::CurrentDatabase();
    const auto ids = database.query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"));
    for (auto _ : state) {
        calc::CardCostCalculator calculator(database);
        calculator.preloadAll();
        db::Transaction transaction(database);
        for (const auto& row : ids)
            calculator.store(row.at(0).toInt64());
        transaction.commit();
    }
}
BENCHMARK(BM_CostOfEveryCard)->Unit(benchmark::kMillisecond);

void BM_PlanMenuCostPerEaterType(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    for (auto _ : state) {
        for (const auto eater : kitchen.eaterTypes) {
            const auto cost = calc::CalcMenuCost(kitchen.menuTypeByMeals, eater,
                                                 calc::MenuScope::MenuType, 0, false);
            benchmark::DoNotOptimize(cost);
        }
    }
}
BENCHMARK(BM_PlanMenuCostPerEaterType)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
