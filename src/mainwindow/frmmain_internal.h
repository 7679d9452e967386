#pragma once

// Helpers shared by the source files of the main window; they stay out of its interface.

#include <QString>

namespace mainwindow {

// A text of the menu and toolbar tables, which keep their strings as UTF-8 literals.
inline QString text(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace mainwindow
