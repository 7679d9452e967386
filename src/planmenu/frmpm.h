#pragma once

#include "core/placeholderwindow.h"

namespace planmenu {

// The plan-menu editor.
class frmPM : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit frmPM(const core::OpenRequest& request, QWidget* parent = nullptr);
    void Form_Activate() override;
};

} // namespace planmenu
