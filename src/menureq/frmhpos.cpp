#include "frmhpos.h"

#include "core/globals.h"

namespace menureq {

frmHPos::frmHPos(const core::OpenRequest& request, QWidget* parent)
    : core::PlaceholderWindow(request, core::globals().Modes.PluralCaptions[50], {}, parent) {}

} // namespace menureq
