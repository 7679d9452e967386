#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/namelinebreaks.h"
#include "database/databasecheck.h"
#include "database/initdatabase.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The check of a sound kitchen, run as when the main window has loaded: every step asks
// whether it has anything to do, nothing is repaired. Target: under 1 s.
void CheckWithNothingToRepair(benchmark::State& state) {
    benchkitchen::Open();
    core::globals().MainWindowLoaded = true;
    const long long requirements = core::CountRows(QStringLiteral("SELECT * FROM MENUTR"));
    for (auto _ : state) {
        bool silent = true;
        bool skipRecipes = true;
        database::CheckAndRepairDatabase(silent, skipRecipes);
    }
    core::globals().MainWindowLoaded = false;
    state.counters["requirements"] = static_cast<double>(requirements);
    if (core::CountRows(QStringLiteral("SELECT * FROM MENUTR")) != requirements)
        state.SkipWithError("the check removed sound menu-requirements");
}
BENCHMARK(CheckWithNothingToRepair)->Unit(benchmark::kMillisecond);

// The clean-up of names at every load of the main window, with nothing to clean, against the
// same four updates written by hand. Target: under 100 ms.
void RemoveNameLineBreaksOnTheKitchen(benchmark::State& state) {
    benchkitchen::Open();
    db::Database& database = *core::CurrentDatabase();
    const db::Params lineBreak = {QStringLiteral("\r\n")};
    const auto bare = [&] {
        int changed = 0;
        for (const char* sql : {"UPDATE products SET pname=replace(pname,?1,' ') WHERE "
                                "instr(pname,?1)>0",
                                "UPDATE card_recipes SET cname=replace(cname,?1,' ') WHERE "
                                "instr(cname,?1)>0",
                                "UPDATE type_eating SET ename=replace(ename,?1,' ') WHERE "
                                "instr(ename,?1)>0",
                                "UPDATE type_eating SET shname=replace(shname,?1,' ') WHERE "
                                "instr(shname,?1)>0"})
            changed += database.execute(QString::fromUtf8(sql), lineBreak);
        return changed;
    };
    if (!benchkitchen::SameRowCount(state, 0, bare()))
        return;
    benchkitchen::TimeAgainstBare(
        state, [&] { core::RemoveNameLineBreaks(database); }, bare);
}
BENCHMARK(RemoveNameLineBreaksOnTheKitchen)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new kitchen's first start: the file made, its reference data imported from our
// example package, the example documents written and the check run. Target: under 4 s.
void FirstFillFromTheExamplePackage(benchmark::State& state) {
    const QString kitchenFolder = settings::dataFolder();
    const QString kitchenSettings = settings::settingsFile();
    prompt::ScopedScriptedPrompt quiet;
    for (auto _ : state) {
        state.PauseTiming();
        core::CloseDatabase();
        QTemporaryDir folder;
        settings::setDataFolder(folder.path());
        settings::useSettingsFile(folder.filePath(QStringLiteral("settings.ini")));
        QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
        QFile::copy(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE),
                    settings::dataPath(QStringLiteral("Примеры/Школьное питание.zip")));
        QString path = settings::dataPath(QStringLiteral("vexa.mdb"));
        bool flag = false;
        state.ResumeTiming();
        if (!database::InitDatabase(path, flag))
            state.SkipWithError("the first fill failed");
        state.PauseTiming();
        if (core::CountRows(QStringLiteral("SELECT * FROM MENUTR_POINT")) == 0)
            state.SkipWithError("the example has no menu-requirement lines");
        core::CloseDatabase();
        state.ResumeTiming();
    }
    settings::setDataFolder(kitchenFolder);
    settings::useSettingsFile(kitchenSettings);
}
BENCHMARK(FirstFillFromTheExamplePackage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
