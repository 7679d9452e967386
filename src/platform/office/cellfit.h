#pragma once

#include "office/sheet.h"

#include <QString>

#include <vector>

// What a reader of the printed sheet would miss: a number or date wider than its cell (or its
// merged area), which a spreadsheet prints as "###". Widths are measured as the spreadsheet
// lays a sheet out at 100 %: a column is so many digits of the sheet's default font wide, and
// a text as wide as its characters in the cell's font.
namespace office {

struct HiddenValue {
    int row = 0;
    int col = 0;
    QString shown;        // the text the value needs, as its number format gives it
    double needed = 0;    // points, with the cell's inner margins
    double available = 0; // points
};

// The printed width of a column in points; 0 for a hidden one.
double ColumnWidthPoints(const Sheet& sheet, int col);
// The printed height of a row in points; 0 for a hidden one.
double RowHeightPoints(const Sheet& sheet, int row);
// Whether the text in the cell's style fits its cell (or merged area) on one line.
bool FitsOnOneLine(const Sheet& sheet, int row, int col, const QString& text);

// The cells of the sheet whose number or date does not fit, row by row.
std::vector<HiddenValue> HiddenValues(const Sheet& sheet);

// The texts a reader would find cut: a line wider than its cell where the cells it would run
// into are not empty, a word too long for the width its text wraps in, wrapped lines more
// than the rows of a merged area (or of a row of fixed height) hold, a turned text longer than
// its column is high. `shown` is the text; `needed` and `available` are widths or heights.
std::vector<HiddenValue> HiddenTexts(const Sheet& sheet);
// Widens the columns of the sheet whose numbers or dates would not show: each such value's
// column (the last of its merged area) by as much as it lacks, in quarters of a digit.
void MakeRoomForValues(Sheet& sheet);

// Makes room for the texts of the sheet: a line cut by its neighbour widens its column when
// it lacks up to a third of the width or is one word, else it wraps; a column too narrow for a
// word of its wrapped text is widened; and the last row of a text's area grows for its lines,
// or for the length of a text read upward.
void MakeRoomForTexts(Sheet& sheet);

// One line per cell: "P8 «10.03.2026»: 40.9 pt wanted, 31.2 pt there".
QString Describe(const std::vector<HiddenValue>& hidden);

} // namespace office
