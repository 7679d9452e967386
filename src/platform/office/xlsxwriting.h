#pragma once

#include "office/workbook.h"

#include <QString>

#include <xlsxwriter.h>

#include <functional>
#include <vector>

// Inside the layer only: the parts of writing an .xlsx file with libxlsxwriter.
namespace office::xlsx {

// Throws OfficeError unless libxlsxwriter reported success; what says what was written.
void check(lxw_error e, const QString& what);

// Page set-up, views, outline settings, validation, notes, links and filters of a sheet.
void writeSheetFeatures(const Sheet& sheet, lxw_worksheet* ws);
// The workbook's defined names (print areas and titles are written with their sheets).
void writeDefinedNames(const Workbook& book, lxw_workbook* wb);

// A header or footer text as libxlsxwriter takes it: picture codes (&G), which it refuses
// and then frees twice, are dropped; a text over 255 characters is refused with a message.
QString headerFooterText(const QString& text, const Sheet& sheet);
// Text for libxlsxwriter as UTF-8. XML cannot hold most control characters and
// libxlsxwriter passes them on as they are (only in shared strings does it write them as
// "_x0001_"): in a formula's text result they are written that way too, elsewhere (headers,
// notes, messages) they are dropped, so the file always opens.
QByteArray xmlText(const QString& text, bool escapeControls = false);
// The reverse of that escaping, for texts read from a file ("_x000D_" is a carriage return).
QString unescapeXmlText(const QString& text);

// Whether a name may be defined in a workbook ("Итого", "_Таблица1"; not "A1", "R1C1").
bool isValidDefinedName(const QString& name);

// Formula results libxlsxwriter can only write as numbers or texts (errors, truth values)
// are written as a marked text and set right in the finished file.
QByteArray resultMark(const CellValue& result);
// A sheet's XML with its marked results set right.
QByteArray patchResultMarks(const QByteArray& sheetXml);
// The styles' XML with the book's default font (that of cells without a format of their own)
// in place of libxlsxwriter's.
QByteArray patchDefaultFont(const QByteArray& stylesXml, const CellStyle& style);

// One part of the written file ("xl/styles.xml") and how it changes.
struct PartPatch {
    QByteArray part;
    std::function<QByteArray(const QByteArray&)> change;
};
// Rewrites the named parts of the written file in place. Throws OfficeError.
void patchParts(const QString& file, const std::vector<PartPatch>& patches);

} // namespace office::xlsx
