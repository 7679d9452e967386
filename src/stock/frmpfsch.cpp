#include "frmpfsch.h"

#include "core/globals.h"

#include "core/windowregistry.h"

namespace stock {

frmPFSch::frmPFSch(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(
          request,
          core::globals()
              .Modes.SingularCaptions[static_cast<std::size_t>(core::ModeNumber(request.mode))],
          {QStringLiteral("keyAdd"), QStringLiteral("keyEdit"), QStringLiteral("keyDel")}, parent) {
}

void frmPFSch::Form_Activate() {
    core::EnableFindCommands();
    emit commandRun(QStringLiteral("Form_Activate"));
}

} // namespace stock
