#pragma once

#include "core/startup.h"

#include <QPointer>
#include <QStringList>

class QCommandLineParser;

namespace core {
class frmSplash;
}

// The program as main starts it, kept in a library so that a test can start the very same
// program in its own process and walk through it.
namespace mainwindow {

class frmMain;

// The application's names, Qt's Russian texts and the program's icons; run once the
// application object exists.
void PrepareApplication();

// What start-up left on the screen.
struct StartedProgram {
    core::StartupResult result = core::StartupResult::Ended;
    QPointer<frmMain> mainWindow;
    QPointer<core::frmSplash> splash;
};

// The options and the switch the program's command line takes, as --help lists them.
void DescribeCommandLine(QCommandLineParser& parser);

// Reads the command line (the program's name first; --data-dir DIR, /m), makes the data
// folder ready, registers the windows and runs start-up: splash, lock password, database (the
// first fill of a new folder), check, main window. The caller runs the event loop.
StartedProgram StartProgram(const QStringList& arguments);

// Starts the program and runs it to its end; answers the exit code.
int RunProgram(const QStringList& arguments);

} // namespace mainwindow
