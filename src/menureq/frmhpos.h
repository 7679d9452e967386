#pragma once

#include "core/placeholderwindow.h"

namespace menureq {

// The editor of one menu-requirement.
class frmHPos : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit frmHPos(const core::OpenRequest& request, QWidget* parent = nullptr);
};

} // namespace menureq
