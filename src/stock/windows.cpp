#include "windows.h"

#include "frmavtprich.h"
#include "frmpfsch.h"

#include "core/windowregistry.h"

namespace stock {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmPFSch"), [] { return new frmPFSch; });
    core::RegisterWindowClass(QStringLiteral("frmAvtPrich"), [] { return new frmAvtPrich; });
}

} // namespace stock
