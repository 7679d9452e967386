#include "frma.h"

#include "autoordersetup.h"

#include "prompt/prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

FrmA::FrmA(const QString& title, int count, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmA"));
    setWindowTitle(QStringLiteral("Количество"));
    Frame1 = new QGroupBox(title, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("Количество"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(QString::number(count), Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter in the box only moves to "OK"; no button presses itself.
    Ok->setAutoDefault(true);
    Cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    // The dialog sees the keys before its controls do.
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Ok),
                       static_cast<QWidget*>(Cancel), static_cast<QWidget*>(this)})
        w->installEventFilter(this);
}

void FrmA::Form_Activate() {
    Text1->selectAll();
    Text1->setFocus();
}

void FrmA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

bool FrmA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (enter && modifiers == Qt::NoModifier && watched == Text1) {
        Ok->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        Cancel_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmA::Ok_Click() {
    Text1->setText(Text1->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    const std::optional<int> count = EaterCountFromText(Text1->text());
    if (!count) {
        prompt::warning(QStringLiteral("Количество должно быть больше нуля."));
        Text1->setFocus();
        return;
    }
    const int comma = Text1->text().indexOf(QLatin1Char(','));
    if (comma >= 0)
        Text1->setText(Text1->text().left(comma));
    m_confirmed = *count;
    accept();
}

void FrmA::Cancel_Click() {
    reject();
}

} // namespace stock
