#include "windows.h"

#include "frmsprav.h"

#include "core/windowregistry.h"

namespace refbooks {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmSprav"), [] { return new frmSprav; });
}

} // namespace refbooks
