#pragma once

#include <QDialog>

class QLineEdit;

namespace core {

// The lock window: asks for the password kept in the "Passw" setting before the program
// opens its database.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // True once the password was given; false after Cancel or closing the window.
    bool Ok = false;
    QString pas;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit* m_password;
};

} // namespace core
