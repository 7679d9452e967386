#include "windows.h"

#include "frmsprav.h"

#include "core/windowregistry.h"

namespace refbooks {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmSprav"),
                              [](const core::OpenRequest& r) { return new frmSprav(r); });
}

} // namespace refbooks
