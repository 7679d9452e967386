#include "windows.h"

#include "frmmain.h"
#include "usermanual.h"

#include "core/aboutwindow.h"
#include "core/loginwindow.h"
#include "core/windowregistry.h"

#include "editors/windows.h"
#include "exchange/windows.h"
#include "menureq/windows.h"
#include "planmenu/windows.h"
#include "refbooks/windows.h"
#include "reports/windows.h"
#include "stock/windows.h"
#include "support/windows.h"

namespace mainwindow {

void RegisterAllWindows() {
    refbooks::RegisterWindows();
    editors::RegisterWindows();
    exchange::RegisterWindows();
    planmenu::RegisterWindows();
    menureq::RegisterWindows();
    stock::RegisterWindows();
    reports::RegisterWindows();
    support::RegisterWindows();
    core::RegisterWindowClass(QStringLiteral("frmAbout"), [] { return new core::frmAbout; });
    // The manual opens from windows that know nothing of the main window (the password
    // windows at start-up among them).
    core::RegisterCommand(core::OpenUserManualCommand, OpenUserManual);
    RegisterPlaceholderWindows();
}

} // namespace mainwindow
