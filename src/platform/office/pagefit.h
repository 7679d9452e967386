#pragma once

#include "office/sheet.h"

// How a sheet falls onto paper: the part that prints, the scale it prints at, and the layout
// of a sheet too wide to read on one page, continued on pages across with its row titles
// repeated.
namespace office {

// The width and height in points of the paper's printable part (less the margins).
double PrintableWidth(const PageSetup& page);
double PrintableHeight(const PageSetup& page);
// The cells that print: the print area, else the sheet from its first cell to the last that
// holds a value, a merge or a frame.
std::optional<CellRange> PrintedRange(const Sheet& sheet);
// The same within rows top to bottom (a form's header), whatever the print area.
std::optional<CellRange> PrintedRange(const Sheet& sheet, int top, int bottom);
// The scale (1 is 100 %) the sheet prints at: its own, or the one fitting it to its pages
// gives, which never enlarges.
double PrintScale(const Sheet& sheet);

// The smallest scale at which a printed page is still read without effort.
constexpr double kMinimumPrintScale = 0.6;
// The scale a sheet is not shrunk below to save a page across: an 8-point cell prints at 6.
constexpr double kReadableScale = 0.75;

// How a sheet too wide for one readable page goes on pages across.
struct PageSpread {
    double minimumScale = kMinimumPrintScale;
    // Blocks of columns that stay on one page, as a merged area does (a form's header).
    std::vector<CellRange> together;
};

// A sheet that would print below the minimum scale is printed at a fixed scale no smaller,
// on pages across: landscape when that avoids a break, otherwise as few pages as that scale
// allows, at the largest scale giving the same count. The breaks fall between columns, never
// inside a merged area, a signature block or a block kept together that fits a page, and the
// sheet's title
// columns (titleFirstCol to titleLastCol) repeat on every page. A sheet that prints at the
// minimum or above is left as it is.
void SpreadAcrossPages(Sheet& sheet, const PageSpread& spread = {});

// Widens the columns first to last, each by the same share, so that the printed columns fill
// the width of the page at the sheet's scale, less room for the spreadsheet's own measure of
// a column. A table as wide as its page or wider is left as it is.
void WidenToPage(Sheet& sheet, int first, int last);

// Pages across repeat the title columns over every row they print. When the pages past the
// first fill fewer rows than the sheet (a header above the table, signature lines below it),
// they print as parts of the print area of their own, over the rows their columns fill, so
// that the repeated columns there name the rows of the table and carry no piece of the header
// or of a signature line. Run it last, on the finished sheet.
void PrintContinuationOverItsRows(Sheet& sheet);

} // namespace office
