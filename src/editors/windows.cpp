#include "windows.h"

#include "frmprod.h"
#include "frmsd1.h"
#include "frmsprav2.h"

#include "core/windowregistry.h"

namespace editors {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmSD1"),
                              [](const core::OpenRequest& r) { return new frmSD1(r); });
    core::RegisterWindowClass(QStringLiteral("FrmSprav2"),
                              [](const core::OpenRequest& r) { return new FrmSprav2(r); });
    core::RegisterWindowClass(QStringLiteral("FrmProd"),
                              [](const core::OpenRequest& r) { return new FrmProd(r); });
}

} // namespace editors
