#pragma once

#include <QString>

#include <functional>

namespace core {

// The windows and services start-up drives, handed in by the program's main so that the
// application core needs no window or database subsystem of its own.
struct StartupServices {
    QString commandLine;
    std::function<void()> showSplashModal;
    std::function<void()> showSplashModeless;
    // Shows the lock-password window and answers whether the password was given.
    std::function<bool()> checkLockPassword;
    std::function<bool(QString& path, bool& flag)> initDatabase;
    std::function<void(bool& quiet, bool& keepRecipeDuplicates)> checkAndRepairDatabase;
    std::function<void()> showMainWindow;
};

enum class StartupResult {
    MainWindowShown, // the program lives on in the main window's events
    Ended,           // the lock password was not given: end at once
    DatabaseFailed,  // no database: end once the splash has closed itself
};

// Runs start-up once, in its fixed order.
StartupResult Main(const StartupServices& services);

} // namespace core
