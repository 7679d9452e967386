#include "loginwindow.h"

#include "globals.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ApplicationTitle());
    auto* label = new QLabel(QStringLiteral("Введите пароль:"), this);
    label->setObjectName(QStringLiteral("lblLabels"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_password);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

void frmLogin::cmdOK_Click() {
    pas = settings::GetSetting(settings::SectionUser, QStringLiteral("Passw"));
    if (m_password->text().trimmed() == pas) {
        Ok = true;
        accept();
        return;
    }
    prompt::critical(QStringLiteral("Неверный пароль, введите заново!"));
    m_password->setFocus();
    m_password->selectAll();
}

void frmLogin::cmdCancel_Click() {
    Ok = false;
    reject();
}

} // namespace core
