#include "windows.h"

#include "frmhpos.h"

#include "core/windowregistry.h"

namespace menureq {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmHPos"), [] { return new frmHPos; });
}

} // namespace menureq
