#include "loginmulti.h"

#include "comboautocomplete.h"
#include "dbhelpers.h"
#include "globals.h"
#include "loginwindow.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace core {

frmLoginMulti::frmLoginMulti(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLoginMulti"));
    setWindowTitle(QStringLiteral("Авторизация"));
    auto* frame = new QGroupBox(QStringLiteral("Введите данные для входа"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    txtLogin = new QComboBox(frame);
    txtLogin->setObjectName(QStringLiteral("txtLogin"));
    txtLogin->setEditable(true);
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Пользователь:"), frame), 0, 0);
    grid->addWidget(txtLogin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Пароль:"), frame), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(LoginButtonRow(this, QStringLiteral("OK"), cmdOK, cmdCancel, cmdApply));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &frmLoginMulti::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginMulti::cmdCancel_Click);
    Form_Load();
    InstallComboAutoComplete(txtLogin);
}

void frmLoginMulti::Form_Load() {
    setWindowTitle(ApplicationTitle());
    const QString login = settings::GetSetting(settings::SectionUser, QStringLiteral("Login"),
                                               QStringLiteral("Администратор"));
    int remembered = 0;
    if (db::Database* database = CurrentDatabase()) {
        try {
            for (const db::Row& row :
                 database->query(QStringLiteral("SELECT naim FROM users ORDER BY role, IDU"))) {
                if (row.at(0).toString() == login)
                    remembered = txtLogin->count();
                txtLogin->addItem(row.at(0).toString());
            }
        } catch (const std::exception& e) {
            // The window still opens and takes a typed name.
            LogSwallowedError(QStringLiteral("frmLoginMulti"), e);
        }
    }
    if (txtLogin->count() > 0)
        txtLogin->setCurrentIndex(remembered);
}

void frmLoginMulti::keyPressEvent(QKeyEvent* event) {
    if (!OpenManualOnF1(event))
        QDialog::keyPressEvent(event);
}

void frmLoginMulti::cmdOK_Click() {
    Globals& g = globals();
    g.ChangedFlag = -1;
    g.CurrentLogin = txtLogin->currentText();
    g.EnteredPassword = txtPassword->text();
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Login"), g.CurrentLogin);
    accept();
}

void frmLoginMulti::cmdCancel_Click() {
    globals().ChangedFlag = 0;
    reject();
}

bool DriveExists(const QString& drive) {
    if (drive.isEmpty())
        return false;
    const QStorageInfo volume(drive);
    return volume.isValid() && volume.isReady();
}

frmDrive::frmDrive(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDrive"));
    setWindowTitle(QStringLiteral("Выбор диска"));
    auto* frame = new QGroupBox(QStringLiteral("Выберите диск:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Drive1 = new QComboBox(frame);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    (new QVBoxLayout(frame))->addWidget(Drive1);
    OKButton = NamedButton(QStringLiteral("OK"), "OKButton", this);
    OKButton->setDefault(true);
    CancelButton = NamedButton(QStringLiteral("Отмена"), "CancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &frmDrive::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmDrive::CancelButton_Click);
    Form_Load();
}

void frmDrive::Form_Load() {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        const QString name = volume.displayName() == volume.rootPath()
                                 ? volume.rootPath()
                                 : volume.rootPath() + QStringLiteral(" [") + volume.displayName() +
                                       QLatin1Char(']');
        Drive1->addItem(name, volume.rootPath());
    }
    // The list's own current drive: the one holding the current folder.
    const int current = Drive1->findData(QStorageInfo(QDir::currentPath()).rootPath());
    Drive1->setCurrentIndex(current >= 0 ? current : 0);
    const QString preset = globals().SelectedDrive;
    if (!preset.isEmpty() && DriveExists(preset)) {
        const int index = Drive1->findData(QStorageInfo(preset).rootPath());
        if (index >= 0)
            Drive1->setCurrentIndex(index);
    }
    globals().ChangedFlag = 0;
}

void frmDrive::OKButton_Click() {
    const QString drive = Drive1->currentData().toString();
    if (!DriveExists(drive)) {
        prompt::warning(QStringLiteral("Выбранный диск не существует, либо не готов носитель. "
                                       "Выберите другой диск или нажмите Отмена."));
        return;
    }
    Globals& g = globals();
    g.SelectedDrive = drive;
    g.ChangedFlag = -1;
    accept();
}

void frmDrive::CancelButton_Click() {
    Globals& g = globals();
    g.ChangedFlag = 0;
    g.SelectedDrive.clear();
    reject();
}

} // namespace core
