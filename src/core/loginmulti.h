#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {

// "Авторизация": the user picks or types a user name of table USERS and types a password.
// OK leaves ChangedFlag -1, the name in CurrentLogin and the "Login" setting, the password
// as typed in EnteredPassword (it is not compared with anything here); Cancel leaves
// ChangedFlag 0 and the setting alone.
class frmLoginMulti : public QDialog {
    Q_OBJECT
public:
    explicit frmLoginMulti(QWidget* parent = nullptr);

    QComboBox* txtLogin;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
};

// "Выбор диска": the user picks one of the mounted volumes, which OK accepts only while it
// exists. OK leaves ChangedFlag -1 and the volume in SelectedDrive; Cancel leaves
// ChangedFlag 0 and SelectedDrive empty. A SelectedDrive set before it opens is
// preselected while it exists.
class frmDrive : public QDialog {
    Q_OBJECT
public:
    explicit frmDrive(QWidget* parent = nullptr);

    // The volumes by their mount points.
    QComboBox* Drive1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();
};

// Whether a drive (a mount point or any folder on it) exists and is ready.
bool DriveExists(const QString& drive);

} // namespace core
