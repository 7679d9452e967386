#include "windows.h"

#include "frmprod.h"
#include "frmsd1.h"
#include "frmsprav2.h"

#include "core/windowregistry.h"

namespace editors {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmSD1"), [] { return new frmSD1; });
    core::RegisterWindowClass(QStringLiteral("FrmSprav2"), [] { return new FrmSprav2; });
    core::RegisterWindowClass(QStringLiteral("FrmProd"), [] { return new FrmProd; });
}

} // namespace editors
