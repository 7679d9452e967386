/*
 * Maps the class names used by the window registry to factories, each of which builds a new window
 * of this subsystem with its default constructor.
 */
#include "support/windows.h"

#include "support/frmobnova.h"
#include "support/frmparameters.h"
#include "support/frmtpmail.h"

#include "core/windowregistry.h"

namespace support {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmParameters"), [] { return new frmParameters; });
    core::RegisterWindowClass(QStringLiteral("frmTPmail"), [] { return new frmTPmail; });
    core::RegisterWindowClass(QStringLiteral("FrmObnova"), [] { return new FrmObnova; });
}

} // namespace support
