// The record editor opening on the 10-year kitchen, against its targets: a product with
// its vitamins, a receipt line and an expense line, whose batch list holds every batch with
// today's balance, under 100 ms each.
#include "editors/frmsd1.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "kitchen/kitchen.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/clock.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// A private copy of the kitchen as the program's database, in a data folder of its own,
// "today" at the kitchen's last expense. Every batch of a kitchen lies in a store (the
// editor requires one); batches the generator left without one are put into the first.
void OpenKitchen() {
    static bool opened = false;
    if (opened)
        return;
    static QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("kitchen.db"));
    if (!QFile::copy(benchkitchen::CachedKitchenFile(), copy))
        std::abort();
    settings::setDataFolder(folder.path());
    settings::useSettingsFile(folder.filePath(QStringLiteral("settings.ini")));
    core::SetCurrentDatabase(db::Database::open(copy));
    core::CurrentDatabase()->execute(QStringLiteral(
        "UPDATE storage SET IDSS=(SELECT min(IDSS) FROM storages) WHERE IDSS IS NULL"));
    core::Globals& g = core::globals();
    g.RoundDigits = 3;
    g.AutoCompleteOn = true;
    g.Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
    const QDate today =
        core::LookupValue(QStringLiteral("SELECT max(ddate) AS d FROM expence_docum"),
                          QStringLiteral("d"))
            .toDate();
    vb::Clock::setFixed(QDateTime(today.isValid() ? today : QDate::currentDate(), QTime(10, 0)));
    opened = true;
}

std::int64_t FirstId(const QString& sql) {
    const std::int64_t id = core::LookupValue(sql, QStringLiteral("id")).toInt64();
    if (id <= 0)
        std::abort();
    return id;
}

void OpenEditor(benchmark::State& state, core::OpenRequest request) {
    for (auto _ : state) {
        auto editor = std::make_unique<editors::frmSD1>(request);
        if (!editor->isLoaded())
            state.SkipWithError("the row was not found");
        benchmark::DoNotOptimize(editor->count());
    }
}

core::OpenRequest Request(core::WindowMode mode, std::int64_t id) {
    core::OpenRequest r(mode);
    r.RecordId = id;
    return r;
}

void BM_ProductWithVitamins(benchmark::State& state) {
    OpenKitchen();
    OpenEditor(state,
               Request(core::WindowMode::Products,
                       FirstId(QStringLiteral("SELECT id_product AS id FROM vitamin_quantity "
                                              "UNION ALL SELECT id FROM products LIMIT 1"))));
}
BENCHMARK(BM_ProductWithVitamins)->Unit(benchmark::kMillisecond);

void BM_ReceiptLine(benchmark::State& state) {
    OpenKitchen();
    OpenEditor(state, Request(core::WindowMode::Receipts,
                              FirstId(QStringLiteral("SELECT id FROM storage WHERE id_receipt>0 "
                                                     "ORDER BY id DESC LIMIT 1"))));
}
BENCHMARK(BM_ReceiptLine)->Unit(benchmark::kMillisecond);

void BM_ExpenseLine(benchmark::State& state) {
    OpenKitchen();
    core::OpenRequest r =
        Request(core::WindowMode::Expenses,
                FirstId(QStringLiteral("SELECT id FROM expense ORDER BY id DESC LIMIT 1")));
    r.SelectedLineRefId =
        core::LookupValue(QStringLiteral("SELECT id_storage FROM expense WHERE id=?"),
                          QStringLiteral("id_storage"),
                          {db::Value(static_cast<long long>(r.RecordId))})
            .toInt64();
    OpenEditor(state, r);
}
// One opening takes long enough to be measured alone; the first is on a cold file.
BENCHMARK(BM_ExpenseLine)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
