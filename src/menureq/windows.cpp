#include "windows.h"

#include "frmhpos.h"

#include "core/windowregistry.h"

namespace menureq {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmHPos"),
                              [](const core::OpenRequest& r) { return new frmHPos(r); });
}

} // namespace menureq
