#pragma once

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace core {

// The buttons and the help key the two password windows share: OK, "Отмена" and "Помощь",
// which (like F1) opens the user manual.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;

protected:
    PasswordDialog(const QString& caption, const QString& okCaption, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;
    // Puts the focus back into the password box with its whole text selected.
    void retry();
};

// The lock window. In check mode (PasswordSetMode 0, at start-up) it asks for the password
// kept in the "Passw" setting; in set mode (PasswordSetMode -1, from the main window's
// command) it sets, changes or removes it after a second entry in frmLogin2. Blanks at
// either end of a password never count: they are dropped when it is set and on both sides
// of the check.
class frmLogin : public PasswordDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // True once the check has passed; false after Cancel.
    bool Ok = false;
    // Check mode: the stored password; set mode: the text last confirmed.
    QString pas;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void checkPassword();
    void setPassword();
};

// "Подтверждение пароля": the second entry of a new password. After OK, confirmedText()
// holds what was typed.
class frmLogin2 : public PasswordDialog {
    Q_OBJECT
public:
    explicit frmLogin2(QWidget* parent = nullptr);
    QString confirmedText() const;
};

// The main window's "Установить пароль...": shows the one shared lock window in set mode.
// A successful change releases it; Cancel only hides it, so that the next use shows the
// text typed before.
void SetLockPassword(QWidget* owner);

// The name under which the user manual is opened from any window.
inline const QString OpenUserManualCommand = QStringLiteral("OpenUserManual");

// What the small dialogs share: a button named for tests, and F1, which opens the user
// manual and goes no further (true when the key was F1).
QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent);
bool OpenManualOnF1(QKeyEvent* event);
// The row of OK (the default button), "Отмена" and "Помощь", which opens the user manual,
// of the password and login windows.
QHBoxLayout* LoginButtonRow(QWidget* parent, const QString& okCaption, QPushButton*& ok,
                            QPushButton*& cancel, QPushButton*& help);

} // namespace core
