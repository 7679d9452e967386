#include "frmpfsch.h"

#include "core/globals.h"

#include "core/windowregistry.h"
#include <algorithm>

namespace stock {

frmPFSch::frmPFSch(QWidget* parent)
    : core::PlaceholderWindow(
          core::globals().Modes.SingularCaptions[static_cast<std::size_t>(
              std::clamp(core::globals().WindowMode, 0, core::WindowModeCount - 1))],
          {QStringLiteral("keyAdd"), QStringLiteral("keyEdit"), QStringLiteral("keyDel")}, parent) {
}

void frmPFSch::Form_Activate() {
    core::EnableFindCommands();
    emit commandRun(QStringLiteral("Form_Activate"));
}

} // namespace stock
