#pragma once

#include <QIcon>
#include <QString>

namespace core {

// The icon of a command that child windows share on their toolbar "Toolbar1" ("keyAdd",
// "keyDel", ...), from the desktop's icon theme; a null icon for any other key.
QIcon ToolbarKeyIcon(const QString& key);

} // namespace core
