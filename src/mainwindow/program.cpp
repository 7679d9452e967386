#include "program.h"

#include "frmmain.h"
#include "programicons.h"
#include "windows.h"

#include "core/loginwindow.h"
#include "core/splashwindow.h"
#include "database/firstfillwindows.h"
#include "database/initdatabase.h"
#include "prompt/prompt.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QCommandLineParser>

namespace mainwindow {

void PrepareApplication() {
    QApplication::setOrganizationName(QStringLiteral("snedara"));
    QApplication::setApplicationName(QStringLiteral("snedara"));
    QApplication::setDesktopFileName(QStringLiteral("snedara"));
    prompt::installRussianTexts();
    InstallProgramIcons();
}

namespace {

const QCommandLineOption& dataDirOption() {
    static const QCommandLineOption option(QStringLiteral("data-dir"),
                                           QStringLiteral("Папка данных программы."),
                                           QStringLiteral("DIR"));
    return option;
}

} // namespace

void DescribeCommandLine(QCommandLineParser& parser) {
    parser.addHelpOption();
    parser.addOption(dataDirOption());
    // The switch may be left out: the program starts the same without it.
    parser.addPositionalArgument(QStringLiteral("/m"),
                                 QStringLiteral("Ключ запуска (необязательный)."),
                                 QStringLiteral("[/m]"));
}

StartedProgram StartProgram(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(arguments);
    const QCommandLineOption& dataDir = dataDirOption();
    if (parser.isSet(dataDir))
        settings::setDataFolder(parser.value(dataDir));
    settings::ensureDataFolder();

    // The windows the dispatcher and the menus open, by class.
    RegisterAllWindows();
    // A new database asks its questionnaire and shows its progress.
    database::InstallFirstFillWindows();

    StartedProgram started;
    core::StartupServices services;
    services.commandLine = arguments.mid(1).join(QLatin1Char(' '));
    services.showSplashModal = [] {
        auto* splash = new core::frmSplash;
        splash->exec();
        delete splash;
    };
    services.showSplashModeless = [&started] {
        started.splash = new core::frmSplash;
        started.splash->setAttribute(Qt::WA_DeleteOnClose);
        started.splash->show();
        started.splash->repaint();
    };
    services.checkLockPassword = [] {
        auto* login = new core::frmLogin;
        login->exec();
        const bool given = login->Ok;
        delete login;
        return given;
    };
    services.initDatabase = database::InitDatabase;
    services.checkAndRepairDatabase = database::CheckAndRepairDatabase;
    services.showMainWindow = [&started] {
        started.mainWindow = new frmMain;
        started.mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        started.mainWindow->show();
    };
    started.result = core::Main(services);
    return started;
}

int RunProgram(const QStringList& arguments) {
    const StartedProgram started = StartProgram(arguments);
    switch (started.result) {
    case core::StartupResult::Ended:
        return 0;
    case core::StartupResult::DatabaseFailed:
        // The program ends once the splash has closed itself.
        if (started.splash && started.splash->isVisible())
            return QApplication::exec();
        return 1;
    case core::StartupResult::MainWindowShown:
        break;
    }
    return QApplication::exec();
}

} // namespace mainwindow
