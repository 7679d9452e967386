#pragma once

#include <QDialog>

namespace core {

// The window shown while the program loads: name, version and description. It closes
// itself after two seconds or at a key press.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace core
