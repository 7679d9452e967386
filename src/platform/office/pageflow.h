#pragma once

#include "office/cellfit.h"
#include "office/sheet.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// How a sheet runs down its pages: the rows that stay together on one page (a merged area, a
// signature block with the last row of its table, a heading with the first rows of its table,
// a short table),
// the breaks that keep them so, and what a reader holding the pages would find wrong: a block
// cut by a break, a text its number format hides, type too small to read.
namespace office {

// The smallest type read without effort, in points as printed (font size times scale).
constexpr double kSmallestPrintedType = 6;

// The smallest font size of a cell that prints a value; 0 when none does.
double SmallestFont(const Sheet& sheet);
// The smallest type as printed, in points (the smallest font at the sheet's scale).
double SmallestPrintedType(const Sheet& sheet);

// Whether a number format code shows a text: "General", "@" and codes of up to three
// sections do; a fourth section shows it only with "@" (";;;" shows nothing).
bool FormatShowsText(const QString& code);
// The cells whose text their number format hides.
std::vector<HiddenValue> TextsHiddenByFormat(const Sheet& sheet);

// Rows top to bottom that stay on one page, and why ("merged A4:A6", "signature block",
// "heading", "heading rows" repeated on every page with the row under them, "short table" of
// up to twelve rows).
struct RowBlock {
    int top = 0;
    int bottom = 0;
    QString what;
};
std::vector<RowBlock> KeptRowBlocks(const Sheet& sheet);

// The first row of every page down, as the spreadsheet lays the sheet out at its scale: its
// page breaks, and a new page wherever the rows overflow one.
std::vector<int> PageStarts(const Sheet& sheet);
// The blocks of KeptRowBlocks that a page of PageStarts cuts, where they fit a page.
std::vector<RowBlock> SplitBlocks(const Sheet& sheet);

// The height in points of the sheet's rows a page down takes at the sheet's scale, with the
// room BreakPagesDown leaves to spare; a print placing its own breaks fills no more.
double PageRoom(const Sheet& sheet);

// Rows a print keeps on one page (a card, a dish with its products, a section with its
// heading). A group taller than a page breaks where it must, and every page it continues on
// opens with a copy of its naming rows (the card's name, the eater type), in their order.
struct KeptRows {
    int top = 0;
    int bottom = 0;
    std::vector<int> names;
};

// Breaks a sheet longer than its pages between rows so that no block that fits a page is cut,
// nor a group of groups that fits one, with room to spare for the spreadsheet's own measures.
// A sheet fitted to one page down is left alone; one fitted to its width keeps that scale,
// fixed, so that the breaks hold. With carryHeads, a sheet of several tables (cards one after
// another) gives every table a break cuts, other than one the title rows head, a copy of its
// head rows at the top of the continuing page, instead of repeating one table's heads as
// title rows on every page.
void BreakPagesDown(Sheet& sheet, bool carryHeads = false, std::vector<KeptRows> groups = {});

// The columns that name the rows of the sheet's table, to repeat on pages across: from its
// first printed column to the one of the first four holding the most texts, in most rows of
// the table (the names), with the merged areas begun there; none when they would take more
// than width points.
std::optional<std::pair<int, int>> NamingColumns(const Sheet& sheet, double width);

// A sheet without title rows or breaks of its own whose longest table runs on over a page
// repeats the heads of that table: its framed rows above the first that holds a number, up to
// four.
void RepeatHeadingRows(Sheet& sheet);

// The first column of every page across the columns of an area: at the sheet's column breaks,
// and wherever the columns overflow a page (less the title columns repeated on it).
std::vector<int> PageStartsAcross(const Sheet& sheet, const CellRange& area);
// The number of pages across the sheet prints on, over all parts of its print area.
int PagesAcross(const Sheet& sheet);

// Whether the sheet's table runs on over pages across: a page past the first holds a framed
// cell (from the title rows down), or the sheet, printed across, frames none (a list without
// lines). A table whole on the
// first page leaves the pages across to the header's or the signatures' overflow, which need
// no names of rows.
bool TableRunsAcross(const Sheet& sheet);

// A row of a page across that repeats the title columns: they print a value in it while the
// page's own columns hold nothing there, no value and no frame (a piece of a header or a
// signature line without its name).
struct StrayRepeat {
    int row = 0;
    int firstCol = 0; // the page's own columns
    int lastCol = 0;
};
std::vector<StrayRepeat> StrayRepeats(const Sheet& sheet);

} // namespace office
