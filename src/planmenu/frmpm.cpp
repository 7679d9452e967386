#include "frmpm.h"

#include "core/globals.h"
#include "core/windowregistry.h"

namespace planmenu {

frmPM::frmPM(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, core::globals().Modes.PluralCaptions[6],
                              {QStringLiteral("keyFind"), QStringLiteral("keyAdd"),
                               QStringLiteral("keyEdit"), QStringLiteral("keyDel"),
                               QStringLiteral("keyCopy"), QStringLiteral("keyCut"),
                               QStringLiteral("keyPaste")},
                              parent) {}

void frmPM::Form_Activate() {
    core::EnableFindCommands();
    emit commandRun(QStringLiteral("Form_Activate"));
}

} // namespace planmenu
