#pragma once

#include <QPoint>
#include <QString>

// The items of the main window's menus that child windows switch: found by their names, so
// that a child window needs nothing of the main window's class. Without a main window
// nothing happens.
namespace core {

void SetMainItemVisible(const QString& name, bool visible);
bool IsMainItemVisible(const QString& name);
void SetMainItemEnabled(const QString& name, bool enabled);
// Pops the main window's menu of that name up at a point of the screen.
void PopupMainMenu(const QString& name, const QPoint& globalPosition);

} // namespace core
