#include "loginwindow.h"

#include "commandregistry.h"
#include "globals.h"
#include "heapdialog.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "windowregistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

QPointer<frmLogin>& sharedLockWindow() {
    static QPointer<frmLogin> window;
    return window;
}

} // namespace

QPushButton* NamedButton(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QHBoxLayout* LoginButtonRow(QWidget* parent, const QString& okCaption, QPushButton*& ok,
                            QPushButton*& cancel, QPushButton*& help) {
    ok = NamedButton(okCaption, "cmdOK", parent);
    ok->setDefault(true);
    cancel = NamedButton(QStringLiteral("Отмена"), "cmdCancel", parent);
    help = NamedButton(QStringLiteral("Помощь"), "cmdApply", parent);
    QObject::connect(help, &QPushButton::clicked, parent,
                     [] { RunCommand(OpenUserManualCommand); });
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}

bool OpenManualOnF1(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1)
        return false;
    RunCommand(OpenUserManualCommand);
    event->accept();
    return true;
}

PasswordDialog::PasswordDialog(const QString& caption, const QString& okCaption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* label = new QLabel(QStringLiteral("Введите пароль:"), this);
    label->setObjectName(QStringLiteral("lblLabels"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtPassword);
    layout->addLayout(LoginButtonRow(this, okCaption, cmdOK, cmdCancel, cmdApply));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PasswordDialog::keyPressEvent(QKeyEvent* event) {
    if (!OpenManualOnF1(event))
        QDialog::keyPressEvent(event);
}

void PasswordDialog::retry() {
    txtPassword->setFocus();
    txtPassword->selectAll();
}

frmLogin::frmLogin(QWidget* parent)
    : PasswordDialog(QStringLiteral("Проверка пароля"), QStringLiteral("OK"), parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(ApplicationTitle());
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

void frmLogin::cmdOK_Click() {
    if (globals().PasswordSetMode == 0)
        checkPassword();
    else
        setPassword();
}

void frmLogin::checkPassword() {
    pas = settings::GetSetting(settings::SectionUser, QStringLiteral("Passw"));
    if (txtPassword->text().trimmed() == pas.trimmed()) {
        Ok = true;
        hide();
        return;
    }
    prompt::critical(QStringLiteral("Неверный пароль, введите заново!"));
    retry();
}

void frmLogin::setPassword() {
    HeapDialog<frmLogin2> confirmation(this);
    if (confirmation.exec() == QDialog::Accepted)
        pas = confirmation->confirmedText();
    if (txtPassword->text().trimmed() != pas) {
        prompt::critical(QStringLiteral("Повторный ввод неверен."));
        retry();
        return;
    }
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Passw"), pas);
    prompt::information(QStringLiteral("Пароль ") +
                        (pas.isEmpty() ? QStringLiteral("снят.") : QStringLiteral("установлен.")));
    hide();
    if (sharedLockWindow() == this)
        sharedLockWindow() = nullptr;
    deleteLater();
}

void frmLogin::cmdCancel_Click() {
    Ok = false;
    hide();
}

frmLogin2::frmLogin2(QWidget* parent)
    : PasswordDialog(QStringLiteral("Подтверждение пароля"), QStringLiteral("ОК"), parent) {
    setObjectName(QStringLiteral("frmLogin2"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmLogin2::confirmedText() const {
    return txtPassword->text().trimmed();
}

void SetLockPassword(QWidget* owner) {
    QPointer<frmLogin>& window = sharedLockWindow();
    if (!window)
        window = new frmLogin(owner);
    Globals& g = globals();
    g.PasswordSetMode = -1;
    ShowModal(window);
    g.PasswordSetMode = 0;
}

} // namespace core
