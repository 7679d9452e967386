// The row sources of the reference-book window on the 10-year kitchen, each a share of a
// window that opens within 100 ms (bench_windows times the windows themselves): the remainders
// of one storage at a date (also on the kitchens of 20 and 40 years); the batches of one product; a dish's composition with nested cards
// and costs; the products of one group, and the cards of one category with their vitamin
// columns; one year of the day-menu journal. Commands that write: copying all outputs of
// one type of eaters to another (3,000 dishes) within 300 ms; deleting a dish with its
// cascade within 50 ms. The row sources but the composition, the copy and the deletion are
// timed interleaved with the bare statements that read or write the same rows.
#include "calc/calculation.h"
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/interleaved.h"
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

// The rows of a mode's list against the bare statement that reads the same rows, by hand.
void Rows(benchmark::State& state, int mode, const MasterQueryInputs& in, const QString& bareSql,
          const db::Params& bareParams) {
    const auto layout = BuildModeLayout(mode, LayoutInputs::read());
    const auto work = [&] {
        return static_cast<long long>(
            FillMasterRows(Db(), layout, MasterQuery(Db(), layout, in)).size());
    };
    state.counters["rows"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(Db(), bareSql, bareParams); }));
}

// On the kitchens of 10, 20 and 40 years (the argument): the same rows at every size.
void BM_RemaindersOfOneStorage(benchmark::State& state) {
    const auto& kitchen =
        benchkitchen::Open(benchkitchen::KitchenSize::overYears(static_cast<int>(state.range(0))));
    MasterQueryInputs in;
    in.filterId = MainStorage();
    in.periodStart = kitchen.today;
    in.periodEnd = kitchen.today;
    Rows(state, 19, in,
         QStringLiteral("WITH ") + benchkitchen::BareBalanceCte(QStringLiteral(" AND s.IDSS=?3")) +
             QStringLiteral(" SELECT p.*, e.ename AS ename, round(sum(b.ostatok),3) AS ost, b.unit "
                            "AS unit FROM bare_balance AS b JOIN ed_izmer AS e ON e.id=b.unit "
                            "JOIN products AS p ON p.id=b.pid GROUP BY b.pid, b.unit ORDER BY "
                            "b.pid, b.unit"),
         {db::Value::fromDate(kitchen.today.addDays(1)), db::Value(0), db::Value(*in.filterId)});
}
BENCHMARK(BM_RemaindersOfOneStorage)
    ->Apply(benchkitchen::OnTheKitchensOfEveryAge)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    const QString bareSql =
        QStringLiteral("WITH ") +
        benchkitchen::BareBalanceCte(
            QStringLiteral(" AND s.IDSS=?3 AND s.id_product=?4 AND s.id_ed_izmer=?5")) +
        QStringLiteral(" SELECT p.pname AS pname, s.rddate AS rddate, e.ename AS ename, "
                       "round(b.ostatok,3) AS ost, s.quantity AS quantity, s.tempHr AS temphr, "
                       "s.cost AS cost, s.date_realization AS sell_by, s.status AS status, "
                       "r.rdate AS rdate, r.rtime AS rtime, s.rdtime AS rdtime, r.[№docum] AS "
                       "docum, s.id_receipt AS id_receipt, s.id AS id, s.date_izg AS date_izg, "
                       "s.izg AS izg, s.nom_sert AS nom_sert FROM bare_balance AS b JOIN "
                       "storage AS s ON s.id=b.id LEFT JOIN products AS p ON p.id=s.id_product "
                       "LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer LEFT JOIN receipt AS r ON "
                       "r.id=s.id_receipt");
    const db::Params bareParams = {db::Value::fromDate(kitchen.today.addDays(1)), db::Value(0),
                                   db::Value(store), row->at(0), row->at(1)};
    const auto work = [&] {
        return static_cast<long long>(StockBatches(Db(), layout.detail, store, kitchen.today,
                                                   row->at(0).toInt64(), row->at(1).toInt64())
                                          .size());
    };
    state.counters["rows"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(Db(), bareSql, bareParams); }));
}
BENCHMARK(BM_BatchesOfOneProduct)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    Rows(state, 12, in,
         QStringLiteral("SELECT p.*, e.ename AS ename FROM products AS p JOIN ed_izmer AS e ON "
                        "e.id=p.id_ed_izmer WHERE p.id_product_group=? ORDER BY p.pname"),
         {db::Value(*in.filterId)});
}
BENCHMARK(BM_ProductsOfOneGroup)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CardsOfOneCategoryWithVitamins(benchmark::State& state) {
    benchkitchen::Open();
    MasterQueryInputs in;
    in.filterId = Scalar(QStringLiteral("SELECT id_type_meal FROM card_recipes "
                                        "GROUP BY id_type_meal ORDER BY count(*) DESC LIMIT 1"));
    Rows(state, 32, in,
         QStringLiteral("SELECT c.*, tc.cname AS culinary FROM card_recipes AS c JOIN "
                        "type_culinary AS tc ON tc.id=c.id_type_culinary JOIN receptur AS r ON "
                        "r.id=c.id_receptur WHERE c.id_type_meal=? ORDER BY c.id"),
         {db::Value(*in.filterId)});
}
BENCHMARK(BM_CardsOfOneCategoryWithVitamins)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OneYearOfDayMenus(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MasterQueryInputs in;
    in.periodStart = kitchen.today.addYears(-1).addDays(1);
    in.periodEnd = kitchen.today;
    Rows(state, 11, in,
         QStringLiteral("SELECT t.tname AS tname, t.sezon AS sezon, t.status AS kind, dm.ddate AS "
                        "ddate, dm.comment AS comment, dm.id AS id, dm.sum AS sum, dm.status AS "
                        "status, dm.nom AS nom, dm.idd_tm AS idd_tm FROM day_menu AS dm JOIN "
                        "type_menu AS t ON t.id=dm.id_type_menu WHERE dm.ddate>=? AND dm.ddate<? "
                        "ORDER BY dm.id"),
         {db::Value::fromDate(in.periodStart), db::Value::fromDate(in.periodEnd.addDays(1))});
}
BENCHMARK(BM_OneYearOfDayMenus)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outputs of one type become those of another; the target's are replaced each time. Against
// the same replacement written by hand.
void BM_CopyAllOutputsOfAType(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t source = kitchen.eaterTypes.at(0);
    const std::int64_t target = kitchen.eaterTypes.at(1);
    const auto bare = [&] {
        db::Transaction transaction(Db());
        Db().execute(QStringLiteral("DELETE FROM output WHERE id_type_eating=?"),
                     {db::Value(target)});
        const int copied = Db().execute(
            QStringLiteral("INSERT INTO output (id_card_recipe, id_type_eating, output1, output2, "
                           "output3) SELECT o.id_card_recipe, ?, o.output1, o.output2, o.output3 "
                           "FROM output AS o WHERE o.id_type_eating=?"),
            {db::Value(target), db::Value(source)});
        transaction.commit();
        return copied;
    };
    const auto outputs = [&] {
        return Scalar(QStringLiteral("SELECT count(*) FROM output WHERE id_type_eating=?"),
                      {db::Value(static_cast<long long>(target))});
    };
    CopyOutputs(Db(), source, target);
    const long long copied = outputs();
    if (!benchkitchen::SameRowCount(state, copied, bare()))
        return;
    benchkitchen::TimeAgainstBare(
        state, [&] { CopyOutputs(Db(), source, target); }, bare);
    state.counters["outputs"] = static_cast<double>(copied);
}
BENCHMARK(BM_CopyAllOutputsOfAType)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    const auto work = [&] {
        if (next == dishes.size()) {
            state.SkipWithError("the kitchen ran out of dishes to delete");
            return;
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
        if (result.deleted != 1)
            state.SkipWithError("a dish was not deleted");
    };
    // The same cascade of the dish the work deletes next, written by hand and rolled back.
    const auto bare = [&] {
        if (next == dishes.size())
            return 0;
        const db::Params key = {db::Value(static_cast<long long>(dishes[next]))};
        db::Transaction transaction(Db());
        int removed = 0;
        for (const char* sql :
             {"DELETE FROM recipes WHERE id_product=?1 AND iscard<>0",
              "DELETE FROM recipes WHERE id_card_recipes=?1",
              "DELETE FROM output WHERE id_card_recipe=?1", "DELETE FROM card_recipes WHERE id=?1",
              "DELETE FROM card_vitamin WHERE id_card_recipes=?1"})
            removed += Db().execute(QString::fromUtf8(sql), key);
        return removed;
    };
    const auto cascade = [&](std::int64_t dish) {
        return Scalar(
            QStringLiteral("SELECT (SELECT count(*) FROM recipes WHERE (id_product=?1 AND "
                           "iscard<>0) OR id_card_recipes=?1) + (SELECT count(*) FROM output "
                           "WHERE id_card_recipe=?1) + (SELECT count(*) FROM card_recipes WHERE "
                           "id=?1) + (SELECT count(*) FROM card_vitamin WHERE id_card_recipes=?1)"),
            {db::Value(static_cast<long long>(dish))});
    };
    const std::int64_t first = dishes.front();
    const long long bareRows = bare();
    const long long before = cascade(first);
    work();
    if (!benchkitchen::SameRowCount(state, before - cascade(first), bareRows))
        return;
    benchkitchen::TimeAgainstBare(state, work, bare);
}
BENCHMARK(BM_DeleteADishWithItsCascade)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
