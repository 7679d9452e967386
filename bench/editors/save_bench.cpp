// The record editor's saving on the 10-year kitchen, against its targets: the stock check of
// one expense or write-off line under 20 ms; the outputs of a dish category of some 300
// cards, and a new type of eaters copying 3,000 cards' outputs with the norms, each under
// 500 ms.
#include "editors/categoryoutputs.h"
#include "editors/neweatertype.h"
#include "editors/stockavailability.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

db::Database& Kitchen() {
    benchkitchen::Open();
    return *core::CurrentDatabase();
}

// The last expense line of the kitchen, edited in its document at the document's date.
void BM_ExpenseLineAvailability(benchmark::State& state) {
    db::Database& database = Kitchen();
    const auto line = database.queryFirst(
        QStringLiteral("SELECT e.id,e.id_storage,e.id_expence_docum,d.ddate FROM expense AS e JOIN "
                       "expence_docum AS d ON d.id=e.id_expence_docum ORDER BY e.id DESC LIMIT 1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            editors::AvailableForLine(database, 22, line->at(1).toInt64(), line->at(3).toDate(),
                                      line->at(0).toInt64(), line->at(2).toInt64()));
}
BENCHMARK(BM_ExpenseLineAvailability)->Unit(benchmark::kMillisecond);

// A new write-off line on the batch most drawn from, at the kitchen's last day.
void BM_WriteOffLineAvailability(benchmark::State& state) {
    db::Database& database = Kitchen();
    const std::int64_t batch =
        database
            .scalar(QStringLiteral("SELECT id_storage FROM expense GROUP BY id_storage "
                                   "ORDER BY count(*) DESC LIMIT 1"))
            .toInt64();
    const QDate day = benchkitchen::Open().today;
    for (auto _ : state)
        benchmark::DoNotOptimize(editors::AvailableForLine(database, 25, batch, day, 0, 0));
}
BENCHMARK(BM_WriteOffLineAvailability)->Unit(benchmark::kMillisecond);

// The category with the most cards; every run is undone so that each writes alike.
void BM_CategoryOutputs(benchmark::State& state) {
    db::Database& database = Kitchen();
    const auto category = database.queryFirst(QStringLiteral(
        "SELECT id_type_meal,count(*) FROM card_recipes GROUP BY id_type_meal ORDER BY 2 DESC "
        "LIMIT 1"));
    const std::int64_t eaters = benchkitchen::Open().eaterTypes.front();
    state.counters["cards"] = static_cast<double>(category->at(1).toInt64());
    for (auto _ : state) {
        db::Transaction undone(database);
        editors::WriteCategoryOutputs(database, category->at(0).toInt64(), eaters, {150, 12.5, 0});
    }
}
BENCHMARK(BM_CategoryOutputs)->Unit(benchmark::kMillisecond);

// A new type of eaters copying every output of a type and its norms; undone after each run.
void BM_NewEaterTypeCopy(benchmark::State& state) {
    db::Database& database = Kitchen();
    const std::int64_t source = benchkitchen::Open().eaterTypes.front();
    state.counters["outputs"] = static_cast<double>(
        database
            .scalar(QStringLiteral("SELECT count(*) FROM output WHERE id_type_eating=?"),
                    {db::Value(source)})
            .toInt64());
    for (auto _ : state) {
        db::Transaction undone(database);
        const std::int64_t added = database.insert(
            QStringLiteral("type_eating"),
            {{QStringLiteral("shname"), QStringLiteral("ГПД")}, {QStringLiteral("status"), -1}});
        editors::CopyEaterTypeRows(database, source, added, {true, true});
    }
}
BENCHMARK(BM_NewEaterTypeCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
