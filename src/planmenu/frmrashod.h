#pragma once

#include "core/placeholderwindow.h"

namespace planmenu {

// The window of the menu analyses and the day-menu expense, for the mode of its request.
class frmRashod : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit frmRashod(const core::OpenRequest& request, QWidget* parent = nullptr);

    int mode() const { return m_mode; }

private:
    int m_mode;
};

} // namespace planmenu
