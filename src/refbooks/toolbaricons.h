#pragma once

#include <QIcon>
#include <QString>

namespace refbooks {

// The picture of a toolbar button of the reference-book window, drawn by the program so
// that it looks the same on every desktop; an empty icon for keys without one.
QIcon ToolbarIcon(const QString& key);

} // namespace refbooks
