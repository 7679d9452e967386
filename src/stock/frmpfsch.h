#pragma once

#include "core/placeholderwindow.h"

namespace stock {

// The stock document editor.
class frmPFSch : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit frmPFSch(const core::OpenRequest& request, QWidget* parent = nullptr);
    void Form_Activate() override;
};

} // namespace stock
