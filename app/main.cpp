// Снедара: the program starts here. It reads its command line, loads Qt's Russian texts,
// and hands the windows and services to start-up.
#include "core/globals.h"
#include "core/guardedapplication.h"
#include "core/loginwindow.h"
#include "core/splashwindow.h"
#include "core/startup.h"
#include "database/initdatabase.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programicons.h"
#include "mainwindow/windows.h"
#include "prompt/messageboxprompt.h"
#include "prompt/prompt.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>

int main(int argc, char** argv) {
    core::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("snedara"));
    QApplication::setApplicationName(QStringLiteral("snedara"));
    QApplication::setDesktopFileName(QStringLiteral("snedara"));
    prompt::installRussianTexts();
    prompt::useMessageBoxes();
    mainwindow::InstallProgramIcons();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Папка данных программы."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.addPositionalArgument(QStringLiteral("/m"), QStringLiteral("Ключ запуска."));
    parser.process(app);
    if (parser.isSet(dataDir))
        settings::setDataFolder(parser.value(dataDir));
    settings::ensureDataFolder();

    // The windows the dispatcher and the menus open, by class.
    mainwindow::RegisterAllWindows();

    QPointer<core::frmSplash> splash;
    mainwindow::frmMain* mainWindow = nullptr;
    core::StartupServices services;
    services.commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    services.showSplashModal = [] { core::frmSplash().exec(); };
    services.showSplashModeless = [&splash] {
        splash = new core::frmSplash;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
        splash->repaint();
    };
    services.checkLockPassword = [] {
        core::frmLogin login;
        login.exec();
        return login.Ok;
    };
    services.initDatabase = database::InitDatabase;
    services.checkAndRepairDatabase = database::CheckAndRepairDatabase;
    services.showMainWindow = [&mainWindow] {
        mainWindow = new mainwindow::frmMain;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        mainWindow->show();
    };

    switch (core::Main(services)) {
    case core::StartupResult::Ended:
        return 0;
    case core::StartupResult::DatabaseFailed:
        // The program ends once the splash has closed itself.
        if (splash && splash->isVisible())
            return QApplication::exec();
        return 1;
    case core::StartupResult::MainWindowShown:
        break;
    }
    return QApplication::exec();
}
