#include "windows.h"

#include "frmhpos.h"

#include "core/windowregistry.h"
#include "print/printframe.h"

namespace menureq {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmHPos"),
                              [](const core::OpenRequest& r) { return new frmHPos(r); });
    RegisterRequirementPrints();
}

} // namespace menureq
