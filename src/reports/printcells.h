#pragma once

#include "printnames.h"

#include "db/value.h"
#include "office/workbook.h"

#include <QString>

// What the reference-book prints share around their sheets: the workbook made from the
// template or blank, the cells written by the list's text rule, and the end with its texts.
namespace reports {

// A key as a bound value.
inline db::Value DbId(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// The workbook of a print: from the template when it exists and may be used, else a blank
// one (the status then says "Создаем рабочий лист").
office::Workbook StartWorkbook(const QString& templatePath, bool useTemplate);

// Renames the active sheet, passing over a name the sheet cannot take.
void NameSheet(office::Sheet& sheet, const QString& name);

// Saves under the free name of the stem (made fit for a file name) in "Документы", shows the
// document and says the outcome with the texts.
void FinishPrint(office::Workbook& book, const QString& stem, const EndTexts& texts);

// The text on one line: each line break becomes a blank.
QString OneLine(const QString& text);
// The list text as the sheet gets it: a number when it reads as one under the Russian
// decimal comma ("0,5" gives 0.5, "007" gives 7), else the text on one line.
void WriteListCell(office::Sheet& sheet, int row, int col, const QString& text);
// The list text kept as text, on one line ("0,5" stays "0,5").
void WriteListText(office::Sheet& sheet, int row, int col, const QString& text);
// A stored value as it is: a number stays a number, a text stays a text ("0101"), null
// leaves the cell empty.
void WriteStored(office::Sheet& sheet, int row, int col, const db::Value& value);

// Frames the range as the prints frame their tables: medium outline, thin inner lines.
void Frame(office::Sheet& sheet, int firstRow, int firstCol, int lastRow, int lastCol);
// A column heading the print adds after the template's: bold, wrapped and centred, in a
// column 16 characters wide (two lines hold "Дети 7-11: стоимость, руб.").
void HeadingCell(office::Sheet& sheet, int row, int col, const QString& text);
// Merges a row's range and gives its first cell the look: bold, size, centred.
void Title(office::Sheet& sheet, int row, int lastCol, const QString& text, double size);

} // namespace reports

namespace reports {

// The workbook of a document print of this program's own: its template from "Шаблоны",
// written there first when it is missing (the user removed it), so the print never runs
// without its headings.
office::Workbook DocumentBook(const QString& templateFile);

} // namespace reports
