#include "placeholderwindow.h"

#include "commandicons.h"
#include "unexpectederror.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace core {

PlaceholderWindow::PlaceholderWindow(const OpenRequest& request, const QString& caption,
                                     const QStringList& toolbarKeys, QWidget* parent)
    : QWidget(parent), OpenedWindow(request), m_toolbar(new QToolBar(this)),
      m_caption(new QLabel(this)), m_body(new QVBoxLayout) {
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    for (const QString& key : toolbarKeys) {
        QAction* a = m_toolbar->addAction(ToolbarKeyIcon(key), key);
        a->setObjectName(key);
        ConnectCommand(a, &QAction::triggered, this, key, [this, a] { Toolbar1_ButtonClick(a); });
    }
    m_toolbar->setVisible(!toolbarKeys.isEmpty());
    m_caption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_caption);
    layout->addLayout(m_body, 1);
    setCaption(caption);
    resize(520, 360);
}

void PlaceholderWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
    m_caption->setText(caption);
}

void PlaceholderWindow::Toolbar1_ButtonClick(QAction* button) {
    if (button)
        emit commandRun(button->objectName());
}

void PlaceholderWindow::bPrint_Click() {
    emit commandRun(QStringLiteral("bPrint_Click"));
}

void PlaceholderWindow::ref() {
    emit commandRun(QStringLiteral("ref"));
}

} // namespace core
