#pragma once

#include <QString>

#include <functional>

namespace office {

// Shows a finished workbook or document to the user in the desktop's own program. Every
// print goes through here, so tests replace it and no window opens while they run.
void openForUser(const QString& path);

// Replaces how files are opened (nullptr restores QDesktopServices); returns the old one.
using DocumentOpener = std::function<void(const QString& path)>;
DocumentOpener setDocumentOpener(DocumentOpener opener);

} // namespace office
