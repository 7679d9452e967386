#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace core {

// Opens a file or folder for the user in the desktop's own program (the file manager for a
// folder); false when nothing could open it. Tests replace the opener, so that no program
// starts while they run.
bool OpenInDesktop(const QString& path);
// Opens a web address in the desktop's browser through the same opener.
bool OpenUrlInDesktop(const QUrl& url);

// Replaces how paths are opened (nullptr restores the desktop's); returns the old opener.
using DesktopOpener = std::function<bool(const QUrl&)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);

} // namespace core
