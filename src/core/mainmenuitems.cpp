#include "mainmenuitems.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

namespace core {

namespace {

QMainWindow* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w);
            main && main->objectName() == QLatin1String("frmMain"))
            return main;
    return nullptr;
}

QList<QAction*> itemsNamed(const QString& name) {
    QMainWindow* main = mainWindow();
    return main ? main->findChildren<QAction*>(name) : QList<QAction*>();
}

} // namespace

void SetMainItemVisible(const QString& name, bool visible) {
    for (QAction* a : itemsNamed(name))
        a->setVisible(visible);
}

bool IsMainItemVisible(const QString& name) {
    const auto items = itemsNamed(name);
    return !items.isEmpty() && items.first()->isVisible();
}

void SetMainItemEnabled(const QString& name, bool enabled) {
    for (QAction* a : itemsNamed(name))
        a->setEnabled(enabled);
}

void PopupMainMenu(const QString& name, const QPoint& globalPosition) {
    QMainWindow* main = mainWindow();
    if (QMenu* menu = main ? main->findChild<QMenu*>(name) : nullptr)
        menu->popup(globalPosition);
}

} // namespace core
