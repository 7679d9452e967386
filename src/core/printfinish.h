#pragma once

#include "office/workbook.h"

#include <QString>
#include <QStringList>

#include <functional>

// What every print shares around the document it fills: where its template lies, the
// workbook made from it, and the saving under a free name in "Документы" with the document
// shown to the user. The messages around these steps are each print's own.
namespace core {

// The template's path in the data folder's "Шаблоны" ("Документ Приход.xlsx",
// "Шаблоны ХАССП/Журнал.docx").
QString TemplatePath(const QString& fileName);

// Where printed documents go: the data folder's "Документы" when that folder exists, else the
// data folder itself.
QString DocumentsFolder();

// The first path "<stem><suffix>", "<stem> (1)<suffix>", "<stem> (2)<suffix>", … of the folder
// that names no file: a printed document never overwrites an earlier one.
QString FreeDocumentPath(const QString& folder, const QString& stem, const QString& suffix);

// The workbook made from a template that exists. One that cannot be read (damaged, not a
// workbook) gives an empty workbook holding the sheets named, in that order, so the print
// still fills its cells without the template's layout; the failure goes to the action log.
office::Workbook OpenTemplateWorkbook(const QString& templatePath,
                                      const QStringList& sheetNames = {QStringLiteral("Лист1")});

struct PrintedDocument {
    bool saved = false;
    QString path;     // the file shown: the saved document, or its unsaved temporary copy
    QString fileName; // the saved file's name without its folder; empty when not saved
    QString error;    // why saving failed
};

// The warning when no program of the desktop takes a finished document: where its file is.
QString DocumentNotShownText(const QString& path);

// Saves the document under the first free name of stem and suffix in DocumentsFolder() and
// shows it; when no program takes it, a warning says where the file is (once the desktop has
// answered, which may be after the call). When saving there fails,
// the document is written to a temporary copy that is shown instead, as an unsaved document left
// open; saved is then false. The copies go to a folder of the user's own in the temporary location,
// closed to other users. Nothing throws.
PrintedDocument SaveAndShow(const std::function<void(const QString& path)>& save,
                            const QString& stem, const QString& suffix);
// Before saving, a column too narrow for a number or date of the document is widened
// (office::MakeRoomForValues), a row too low for its wrapped or upward texts heightened
// (office::MakeRoomForTexts), and a sheet too wide to read on one page is laid out on pages
// across (office::SpreadAcrossPages).
PrintedDocument SaveAndShowWorkbook(office::Workbook& book, const QString& stem);

} // namespace core
