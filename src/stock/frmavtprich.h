#pragma once

#include <QDialog>

namespace stock {

// The parameters of an automatic supplier order.
class frmAvtPrich : public QDialog {
    Q_OBJECT
public:
    explicit frmAvtPrich(QWidget* parent = nullptr);
};

} // namespace stock
