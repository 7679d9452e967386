// The row sources of the reference-book window on the 10-year kitchen, each a share of a
// window that opens within 100 ms (bench_windows times the windows themselves): the remainders
// of one storage at a date; the batches of one product; a dish's composition with nested cards
// and costs; the products of one group, and the cards of one category with their vitamin
// columns; one year of the day-menu journal. Commands that write: copying all outputs of
// one type of eaters to another (3,000 dishes) within 300 ms; deleting a dish with its
// cascade within 50 ms.
#include "calc/calculation.h"
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "prompt/scriptedprompt.h"
#include "refbooks/copyall.h"
#include "refbooks/deletion.h"
#include "refbooks/detailrows.h"
#include "refbooks/dishcomposition.h"
#include "refbooks/masterquery.h"
#include "refbooks/masterrows.h"
#include "refbooks/modelayout.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace refbooks;

db::Database& Db() {
    return *core::CurrentDatabase();
}

std::int64_t Scalar(const QString& sql, const db::Params& params = {}) {
    const db::Value v = Db().scalar(sql, params);
    if (v.isNull())
        std::abort();
    return v.toInt64();
}

// The storage holding most batches.
std::int64_t MainStorage() {
    return Scalar(
        QStringLiteral("SELECT IDSS FROM storage GROUP BY IDSS ORDER BY count(*) DESC LIMIT 1"));
}

void Rows(benchmark::State& state, int mode, const MasterQueryInputs& in) {
    const auto layout = BuildModeLayout(mode, LayoutInputs::read());
    for (auto _ : state) {
        const FilledRows rows = FillMasterRows(Db(), layout, MasterQuery(Db(), layout, in));
        benchmark::DoNotOptimize(rows.size());
        state.counters["rows"] = rows.size();
    }
}

void BM_RemaindersOfOneStorage(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MasterQueryInputs in;
    in.filterId = MainStorage();
    in.periodStart = kitchen.today;
    in.periodEnd = kitchen.today;
    Rows(state, 19, in);
}
BENCHMARK(BM_RemaindersOfOneStorage)->Unit(benchmark::kMillisecond);

void BM_BatchesOfOneProduct(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t store = MainStorage();
    const auto row = Db().queryFirst(
        QStringLiteral("SELECT id_product, id_ed_izmer FROM storage WHERE IDSS=? "
                       "GROUP BY id_product, id_ed_izmer ORDER BY count(*) DESC LIMIT 1"),
        {db::Value(static_cast<long long>(store))});
    if (!row)
        std::abort();
    const auto layout = BuildModeLayout(19, LayoutInputs::read());
    for (auto _ : state) {
        const FilledRows rows = StockBatches(Db(), layout.detail, store, kitchen.today,
                                             row->at(0).toInt64(), row->at(1).toInt64());
        benchmark::DoNotOptimize(rows.size());
        state.counters["rows"] = rows.size();
    }
}
BENCHMARK(BM_BatchesOfOneProduct)->Unit(benchmark::kMillisecond);

// A dish whose cards nest plain cards (level 1), or nest such dishes in turn (level 2).
void BM_CompositionOfANestingDish(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dish =
        kitchen.nestingLevels.at(static_cast<std::size_t>(state.range(0) - 1)).front();
    const auto layout = BuildModeLayout(2, LayoutInputs::read());
    for (auto _ : state) {
        calc::Calculation calculation(Db());
        const FilledRows rows = DishComposition(calculation, layout.detail, dish);
        benchmark::DoNotOptimize(rows.size());
        state.counters["rows"] = rows.size();
    }
}
BENCHMARK(BM_CompositionOfANestingDish)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ProductsOfOneGroup(benchmark::State& state) {
    benchkitchen::Open();
    MasterQueryInputs in;
    in.filterId = Scalar(QStringLiteral("SELECT id_product_group FROM products "
                                        "GROUP BY id_product_group ORDER BY count(*) DESC "
                                        "LIMIT 1"));
    Rows(state, 12, in);
}
BENCHMARK(BM_ProductsOfOneGroup)->Unit(benchmark::kMillisecond);

void BM_CardsOfOneCategoryWithVitamins(benchmark::State& state) {
    benchkitchen::Open();
    MasterQueryInputs in;
    in.filterId = Scalar(QStringLiteral("SELECT id_type_meal FROM card_recipes "
                                        "GROUP BY id_type_meal ORDER BY count(*) DESC LIMIT 1"));
    Rows(state, 32, in);
}
BENCHMARK(BM_CardsOfOneCategoryWithVitamins)->Unit(benchmark::kMillisecond);

void BM_OneYearOfDayMenus(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MasterQueryInputs in;
    in.periodStart = kitchen.today.addYears(-1).addDays(1);
    in.periodEnd = kitchen.today;
    Rows(state, 11, in);
}
BENCHMARK(BM_OneYearOfDayMenus)->Unit(benchmark::kMillisecond);

// The outputs of one type become those of another; the target's are replaced each time.
void BM_CopyAllOutputsOfAType(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t source = kitchen.eaterTypes.at(0);
    const std::int64_t target = kitchen.eaterTypes.at(1);
    for (auto _ : state)
        CopyOutputs(Db(), source, target);
    state.counters["outputs"] = static_cast<double>(
        Scalar(QStringLiteral("SELECT count(*) FROM output WHERE id_type_eating=?"),
               {db::Value(static_cast<long long>(target))}));
}
BENCHMARK(BM_CopyAllOutputsOfAType)->Unit(benchmark::kMillisecond);

// A dish nested in many others goes with its recipe lines, outputs, vitamins and its lines in
// other recipes; every iteration deletes another one. Every dish of the kitchen is on some
// menu, which the rule refuses, so the menu lines of the dishes to delete go first, untimed.
void BM_DeleteADishWithItsCascade(benchmark::State& state) {
    benchkitchen::Open();
    std::vector<std::int64_t> dishes;
    Db().forEachRow(QStringLiteral("SELECT r.id_product AS id FROM recipes AS r WHERE r.iscard<>0 "
                                   "GROUP BY r.id_product ORDER BY count(*) DESC, r.id_product "
                                   "LIMIT 200"),
                    {}, [&dishes](const db::Row& row) { dishes.push_back(row.at(0).toInt64()); });
    if (dishes.empty()) {
        state.SkipWithError("the kitchen has no nested dish");
        return;
    }
    {
        db::Transaction transaction(Db());
        for (const std::int64_t dish : dishes) {
            const db::Params key = {db::Value(static_cast<long long>(dish))};
            Db().execute(QStringLiteral("DELETE FROM plan_menu WHERE id_card_recipes=?"), key);
            Db().execute(QStringLiteral("DELETE FROM day_menu_point WHERE id_card_recipe=?"), key);
            Db().execute(QStringLiteral("DELETE FROM menutr_point WHERE id_card=?"), key);
        }
        transaction.commit();
    }
    prompt::ScopedScriptedPrompt answers;
    const auto layout = BuildModeLayout(2, LayoutInputs::read());
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == dishes.size()) {
            state.SkipWithError("the kitchen ran out of dishes to delete");
            break;
        }
        DeletionInput in;
        in.mode = 2;
        in.rowCount = 1;
        RowToDelete row;
        row.position = 1;
        row.key = dishes[next++];
        row.texts = QStringList(4, QStringLiteral("Блюдо"));
        in.selected = {row};
        answers->clear();
        // The confirmation, then the question of the recipes that nest the dish.
        answers->queueAnswer(prompt::Answer::Yes);
        answers->queueAnswer(prompt::Answer::Yes);
        const DeletionResult result = DeleteRows(Db(), in);
        if (result.deleted != 1) {
            state.SkipWithError("a dish was not deleted");
            break;
        }
    }
}
BENCHMARK(BM_DeleteADishWithItsCascade)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
