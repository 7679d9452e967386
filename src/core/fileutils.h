#pragma once

#include <QString>
#include <QStringList>

// Small shared routines for names and files: texts made fit for sheet and file names, an
// outside program run to its end, files found by the end of their names, the process's
// current folder.
namespace core {

// The most characters a spreadsheet's sheet name may have.
constexpr int SheetNameLimit = 31;

// The text without "/", "\", "?", ":" and "*", cut so that with the suffix it fits a sheet
// name, followed by the suffix. A suffix longer than the limit leaves the text uncut.
QString StripSheetNameChars(QString text, const QString& suffix);
// The text cut to the sheet-name limit.
QString CutSheetName(const QString& text);
// The text with every character a file name cannot hold ("*", "|", "\", ":", the double
// quote, "<", ">", "?", "/") replaced by a blank.
QString SafeFileName(QString text);

// Runs the program with its arguments (split as a shell would, without running one) and
// waits for its end while the windows keep answering; answers the exit code as a 16-bit
// number. A program that cannot be started throws vb::RuntimeError 53 ("Файл не найден").
short RunAndWait(const QString& program, const QString& arguments);

// The full paths of the files of the folder whose names match "*" followed by the ending
// (a Like pattern; letter case counts), in name order, a folder's own files before those of its
// subfolders. Depth 1 searches the folder alone, 2 also its subfolders, 0 or less every level. A
// folder that does not exist gives nothing.
QStringList FindFiles(const QString& folder, const QString& ending, int depth);

// Makes the folder the process's current folder; true on success and for an empty path,
// false (and nothing changed) when the folder cannot be entered.
bool SetCurrentFolder(const QString& path);

} // namespace core
