#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace office {

// Runs once it is known that no program took a file or address: at once, or later from the
// event loop, when the desktop's opener has ended without finding one.
using NotShown = std::function<void()>;

// Shows a finished workbook or document to the user in the desktop's own program; notShown
// runs when nothing took it (no program for such files). Every print goes through here, so
// tests replace it and no window opens while they run.
void openForUser(const QString& path, NotShown notShown);

// Replaces how files are opened (nullptr restores the desktop's opener); returns the old one.
// The opener answers at once whether a program took the file.
using DocumentOpener = std::function<bool(const QString& path)>;
DocumentOpener setDocumentOpener(DocumentOpener opener);

// Opens a file, folder or web address through the desktop's opener (xdg-open). A type the
// desktop names a program for is handed over at once; for any other the opener's exit
// status answers, however long it takes, so that a desktop with nothing to show such files
// is told apart from one that showed them: notShown runs when it ends without success.
// Without the desktop's opener, Qt's own answers.
void openInDesktop(const QUrl& url, NotShown notShown);

} // namespace office
