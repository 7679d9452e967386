// The import of a reference-data package into a new database, as the first fill does it:
// the example package, a generated package of 2,000 products and 3,000 cards, and hostile
// archives that unpack to far more than they take. Run one case at a time under
// /usr/bin/time -v to read its peak memory (--benchmark_filter=Hostile/2).
#include "packagegenerator.h"
#include "zipbuilder.h"

#include "core/dbhelpers.h"
#include "database/createorupgrade.h"
#include "exchange/fillprogress.h"
#include "exchange/referenceimport.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A new database made once; each run imports into a fresh copy of it.
const QString& templateDatabase() {
    static const QString path = [] {
        const QString file = QDir(folder().path()).filePath(QStringLiteral("template.mdb"));
        if (!database::CreateOrUpgradeDatabase(file, true) ||
            !database::CreateOrUpgradeDatabase(file, false))
            std::abort();
        return file;
    }();
    return path;
}

// The outcome of the last import, and the rows of products after it.
void countOutcome(benchmark::State& state, exchange::PackageImportOutcome outcome) {
    state.counters["imported"] = outcome == exchange::PackageImportOutcome::Imported ? 1 : 0;
    state.counters["products"] = static_cast<double>(
        core::CurrentDatabase()->scalar(QStringLiteral("SELECT count(*) FROM products")).toInt64());
}

exchange::PackageImportOutcome importInto(benchmark::State& state, const QString& archive) {
    exchange::ImportParameters answers;
    answers.StayTimeChoice = 0;
    answers.ShiftChoice = 1; // four types of eaters, the most the answers select
    answers.FillPlanMenuFlag = true;
    const QString work = QDir(folder().path()).filePath(QStringLiteral("work.mdb"));
    auto outcome = exchange::PackageImportOutcome::NotStarted;
    for (auto _ : state) {
        state.PauseTiming();
        core::CloseDatabase();
        QFile::remove(work);
        QFile::copy(templateDatabase(), work);
        core::SetCurrentDatabase(db::Database::open(work));
        state.ResumeTiming();
        exchange::NoProgress progress;
        outcome = exchange::ImportReferenceXml(archive, QString(), answers, progress);
    }
    countOutcome(state, outcome);
    state.counters["cards"] =
        static_cast<double>(core::CurrentDatabase()
                                ->scalar(QStringLiteral("SELECT count(*) FROM card_recipes"))
                                .toInt64());
    state.counters["plan_rows"] =
        static_cast<double>(core::CurrentDatabase()
                                ->scalar(QStringLiteral("SELECT count(*) FROM plan_menu"))
                                .toInt64());
    return outcome;
}

void importWhole(benchmark::State& state, const QString& archive) {
    if (importInto(state, archive) != exchange::PackageImportOutcome::Imported)
        state.SkipWithError("the import did not complete");
}

void BM_ImportExamplePackage(benchmark::State& state) {
    importWhole(state, QStringLiteral(SNEDARA_EXAMPLE_PACKAGE));
}
BENCHMARK(BM_ImportExamplePackage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportGeneratedPackage(benchmark::State& state) {
    const QString archive = QDir(folder().path()).filePath(QStringLiteral("generated.zip"));
    if (!QFile::exists(archive))
        WriteGeneratedPackage(archive);
    importWhole(state, archive);
}
BENCHMARK(BM_ImportGeneratedPackage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The generated package with every count multiplied: the largest a package may be is
// imported, or refused, within the bounds.
void BM_ImportScaledPackage(benchmark::State& state) {
    const QString archive = QDir(folder().path()).filePath(QStringLiteral("scaled.zip"));
    PackageCounts counts;
    const auto scale = static_cast<int>(state.range(0));
    counts.products *= scale;
    counts.plainCards *= scale;
    counts.nestingCards *= scale;
    WriteGeneratedPackage(archive, counts);
    state.counters["archive_kb"] = static_cast<double>(QFileInfo(archive).size()) / 1024;
    importInto(state, archive);
}
BENCHMARK(BM_ImportScaledPackage)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Archives made to unpack to far more than they take. Each is refused as damaged, with
// nothing written; the bound is a quarter of a gigabyte of memory and a few seconds.
struct HostilePackage {
    const char* title;
    std::vector<BombEntry> entries;
};

std::vector<HostilePackage> hostilePackages() {
    const BombEntry products{"Продукты.xml", "<entities>", " ", 1, "</entities>"};
    return {
        {"two entries of 250 MB",
         {{"Продукты.xml", "<entities>", " ", 250, "</entities>"},
          {"Справка.xml", {}, " ", 250, {}}}},
        {"one entry of 1 GB", {products, {"Справка.xml", {}, " ", 1024, {}}}},
        {"250 MB stated as 1,000 bytes", {products, {"Справка.xml", {}, " ", 250, {}, 1000}}},
        {"63 MB of empty elements",
         {products, {"Сборник.xml", "<entities>", "<a/>", 63, "</entities>"}}},
    };
}

void BM_ImportHostilePackage(benchmark::State& state) {
    const HostilePackage package = hostilePackages().at(static_cast<std::size_t>(state.range(0)));
    const QString archive = QDir(folder().path()).filePath(QStringLiteral("hostile.zip"));
    QFile file(archive);
    const QByteArray bytes = BuildBomb(package.entries);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    state.SetLabel(package.title);
    state.counters["archive_kb"] = static_cast<double>(bytes.size()) / 1024;
    importInto(state, archive);
}
BENCHMARK(BM_ImportHostilePackage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prompt::ScopedScriptedPrompt quiet; // nothing may wait for a person
    settings::setDataFolder(folder().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
