#pragma once

#include <QIcon>

namespace mainwindow {

// The program's own icon, drawn for it and kept among its resources.
QIcon ProgramIcon();

// Gives every window the program's icon, and lets commands take their icons from the
// desktop's icon theme by freedesktop names, with breeze behind it for the names the
// desktop's theme lacks.
void InstallProgramIcons();

} // namespace mainwindow
