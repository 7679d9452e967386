#pragma once

#include <QString>

#include <functional>

namespace office {

// Shows a finished workbook or document to the user in the desktop's own program; false when
// nothing took it (no program for such files). Every print goes through here, so tests
// replace it and no window opens while they run.
bool openForUser(const QString& path);

// Replaces how files are opened (nullptr restores QDesktopServices); returns the old one. The
// opener answers whether a program took the file.
using DocumentOpener = std::function<bool(const QString& path)>;
DocumentOpener setDocumentOpener(DocumentOpener opener);

} // namespace office
