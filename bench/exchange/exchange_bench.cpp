// The import of a reference-data package into a new database, as the first fill does it:
// the example package, and a generated package of 2,000 products and 3,000 cards.
#include "packagegenerator.h"

#include "core/dbhelpers.h"
#include "database/createorupgrade.h"
#include "exchange/fillprogress.h"
#include "exchange/referenceimport.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

void importInto(benchmark::State& state, const QString& archive) {
    exchange::ImportParameters answers;
    answers.StayTimeChoice = 0;
    answers.ShiftChoice = 1; // four types of eaters, the most the answers select
    answers.FillPlanMenuFlag = true;
    const QString work = QDir(folder().path()).filePath(QStringLiteral("work.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        core::CloseDatabase();
        QFile::remove(work);
        QFile::copy(templateDatabase(), work);
        core::SetCurrentDatabase(db::Database::open(work));
        state.ResumeTiming();
        exchange::NoProgress progress;
        if (exchange::ImportReferenceXml(archive, QString(), answers, progress) !=
            exchange::PackageImportOutcome::Imported)
            state.SkipWithError("the import did not complete");
    }
    state.counters["cards"] =
        static_cast<double>(core::CurrentDatabase()
                                ->scalar(QStringLiteral("SELECT count(*) FROM card_recipes"))
                                .toInt64());
    state.counters["plan_rows"] =
        static_cast<double>(core::CurrentDatabase()
                                ->scalar(QStringLiteral("SELECT count(*) FROM plan_menu"))
                                .toInt64());
}

void BM_ImportExamplePackage(benchmark::State& state) {
    importInto(state, QStringLiteral(SNEDARA_EXAMPLE_PACKAGE));
}
BENCHMARK(BM_ImportExamplePackage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportGeneratedPackage(benchmark::State& state) {
    const QString archive = QDir(folder().path()).filePath(QStringLiteral("generated.zip"));
    if (!QFile::exists(archive))
        WriteGeneratedPackage(archive);
    importInto(state, archive);
}
BENCHMARK(BM_ImportGeneratedPackage)->Unit(benchmark::kMillisecond)->Iterations(1);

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
