#include "startup.h"

#include "globals.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "unexpectederror.h"
#include "vb/vb.h"

#include <QDir>

namespace core {

namespace {

// A step of the second phase: a failure is reported and the next step runs.
template <class F> void secondPhaseStep(F&& step) {
    RunGuarded(QStringLiteral("Main"), step);
}

void firstPhase(const StartupServices& services) {
    Globals& g = globals();
    g.RoundDigits = vb::CInt(vb::Val(settings::GetSetting(
        settings::SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3"))));
    g.DishVolumeCaption = QStringLiteral("Суммарный объем блюд");
    g.ExclusiveSwitch = services.commandLine.contains(QStringLiteral("/m"));
    g.MultiUserMode = false;
    g.AutoCompleteOn = true;
    g.AssistantPath = QDir(settings::dataFolder()).filePath(QStringLiteral("Помощник/index.htm"));
    g.DatabasePath =
        settings::GetSetting(settings::SectionUser, QStringLiteral("DB"), DefaultDatabasePath());
    g.Modes = BuildWindowModeTables(g.DishVolumeCaption);
    if (services.showSplashModal)
        services.showSplashModal();
}

} // namespace

StartupResult Main(const StartupServices& services) {
    RunGuarded(QStringLiteral("Main"), [&services] { firstPhase(services); });

    Globals& g = globals();
    bool passed = true;
    secondPhaseStep([&] {
        const QString password =
            settings::GetSetting(settings::SectionUser, QStringLiteral("Passw"));
        if (!password.isEmpty() && services.checkLockPassword)
            passed = services.checkLockPassword();
    });
    if (!passed)
        return StartupResult::Ended;
    secondPhaseStep([&] { g.MainCaption = ApplicationTitle(); });
    secondPhaseStep([&] {
        if (services.showSplashModeless)
            services.showSplashModeless();
    });
    bool ready = false;
    secondPhaseStep([&] {
        QString path;
        bool flag = false;
        ready = services.initDatabase && services.initDatabase(path, flag);
    });
    if (!ready)
        return StartupResult::DatabaseFailed;
    g.DatabaseOpen = true;
    secondPhaseStep([&] {
        bool quiet = true;
        bool keepRecipeDuplicates = true;
        if (services.checkAndRepairDatabase)
            services.checkAndRepairDatabase(quiet, keepRecipeDuplicates);
    });
    secondPhaseStep([&] {
        if (services.showMainWindow)
            services.showMainWindow();
    });
    return StartupResult::MainWindowShown;
}

} // namespace core
