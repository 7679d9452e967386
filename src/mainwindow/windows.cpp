#include "windows.h"

#include "frmmain.h"

#include "editors/windows.h"
#include "exchange/windows.h"
#include "menureq/windows.h"
#include "planmenu/windows.h"
#include "refbooks/windows.h"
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
    support::RegisterWindows();
    RegisterPlaceholderWindows();
}

} // namespace mainwindow
