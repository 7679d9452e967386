/*
 * Registers two window classes with the window registry, frmPFSch made from the open request and
 * frmAvtPrich made without one, and then the stock prints.
 */
#include "windows.h"

#include "frmavtprich.h"
#include "frmpfsch.h"
#include "stockprint.h"

#include "core/windowregistry.h"

namespace stock {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmPFSch"),
                              [](const core::OpenRequest& r) { return new frmPFSch(r); });
    core::RegisterWindowClass(QStringLiteral("frmAvtPrich"), [] { return new frmAvtPrich; });
    RegisterStockPrint();
}

} // namespace stock
