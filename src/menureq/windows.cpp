/*
 * Registers four window classes with the window registry by name, each with a factory that builds
 * the window from the open request. It then registers the requirement print forms and the form 299
 * print, so one call makes all of them available together.
 */
#include "windows.h"

#include "form1.h"
#include "frmdaymenu.h"
#include "frmhpos.h"
#include "frmparammt.h"

#include "core/windowregistry.h"
#include "print/form299.h"
#include "print/printframe.h"

namespace menureq {

void RegisterWindows() {
    core::RegisterWindowClass(QStringLiteral("frmHPos"),
                              [](const core::OpenRequest& r) { return new frmHPos(r); });
    core::RegisterWindowClass(QStringLiteral("Form1"),
                              [](const core::OpenRequest& r) { return new Form1(r); });
    core::RegisterWindowClass(QStringLiteral("FrmParamMT"),
                              [](const core::OpenRequest& r) { return new FrmParamMT(r); });
    core::RegisterWindowClass(QStringLiteral("FrmDayMenu"),
                              [](const core::OpenRequest& r) { return new FrmDayMenu(r); });
    RegisterRequirementPrints();
    print::RegisterForm299Print();
}

} // namespace menureq
