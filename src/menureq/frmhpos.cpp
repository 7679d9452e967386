#include "frmhpos.h"

#include "core/globals.h"

namespace menureq {

frmHPos::frmHPos(QWidget* parent)
    : core::PlaceholderWindow(core::globals().Modes.PluralCaptions[50], {}, parent) {}

} // namespace menureq
