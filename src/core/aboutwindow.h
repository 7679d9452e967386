#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace core {

// "О программе": the program's name, version and description, a notice, OK (Enter and Esc)
// and "&System Info...", which starts the desktop's system-information program.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

    // Starts "hardinfo" when it is on the PATH, without waiting for it; otherwise, or when
    // it cannot be started, says "System Information Is Unavailable At This Time".
    void StartSysInfo();
};

} // namespace core
