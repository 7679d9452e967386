#pragma once

#include "core/placeholderwindow.h"

namespace editors {

// The product card editor for the product of its request (0: a new product).
class FrmProd : public core::PlaceholderWindow {
    Q_OBJECT
public:
    explicit FrmProd(const core::OpenRequest& request, QWidget* parent = nullptr);
    void Form_Activate() override { emit commandRun(QStringLiteral("Form_Activate")); }
};

} // namespace editors
