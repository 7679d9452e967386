#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace office {

// Shows a finished workbook or document to the user in the desktop's own program; false when
// nothing took it (no program for such files). Every print goes through here, so tests
// replace it and no window opens while they run.
bool openForUser(const QString& path);

// Replaces how files are opened (nullptr restores the desktop's opener); returns the old one.
// The opener answers whether a program took the file.
using DocumentOpener = std::function<bool(const QString& path)>;
DocumentOpener setDocumentOpener(DocumentOpener opener);

// Opens a file, folder or web address through the desktop's opener (xdg-open); false when no
// program took it. A type the desktop names a program for opens at once; for any other the
// opener's exit status answers, so that a desktop with nothing to show such files is told
// apart from one that showed them. Without the desktop's opener, Qt's own answers.
bool openInDesktop(const QUrl& url);

} // namespace office
