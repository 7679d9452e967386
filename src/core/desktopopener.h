#pragma once

#include "office/documentopener.h"

#include <QString>

#include <functional>

class QUrl;

namespace core {

// Opens a file or folder for the user in the desktop's own program (the file manager for a
// folder); notShown runs when nothing could open it, possibly after the call has returned.
// Tests replace the opener, so that no program starts while they run.
void OpenInDesktop(const QString& path, office::NotShown notShown);
// Opens a web address in the desktop's browser through the same opener.
void OpenUrlInDesktop(const QUrl& url, office::NotShown notShown);

// Replaces how paths are opened (nullptr restores the desktop's); returns the old opener,
// which answers at once whether a program took the path.
using DesktopOpener = std::function<bool(const QUrl&)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

} // namespace core
