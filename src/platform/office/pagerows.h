#pragma once

#include "office/pagefaults.h"
#include "office/sheet.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

// How a reader of printed pages tells the rows of a part of the print area apart: the lines of
// a table, its heads and totals, the loose text around it. Shared by the checks of the pages.
namespace office::pagecheck {

bool HasSide(const CellStyle& s);
bool HasFrame(const CellStyle& s);
// The text a cell prints, trimmed; empty for a covered or hidden cell.
QString PrintedText(const Sheet& sheet, int row, int col);
bool HasLetter(const QString& text);
// A row of a table's summary rather than one of its lines.
bool IsSummaryText(const QString& text);

// What each row of a part of the print area is, for a reader of its pages.
enum class Line { Empty, Loose, Head, Summary, Data };

struct RowsOfArea {
    std::map<int, Line> kind;
    std::map<int, bool> lineStart;         // a data row that begins a line of its table
    std::vector<std::pair<int, int>> runs; // the framed tables, first and last row
    std::map<int, int> runOf;              // row to its run's index
    std::map<int, int> headEnd;            // run index to its head's last row; none without
    std::vector<int> headCopies;           // rows beginning a copy of a head further down
    int firstFramed = 0;
};

RowsOfArea ReadRows(const Sheet& sheet, const CellRange& area);

// The pages of one part of the print area: on which page down a row prints, on which page
// across a column, and the number of each page among all the sheet's (base pages before it).
struct PartPages {
    PartPages(const Sheet& sheet, const PagedArea& part, int base);
    int down() const { return static_cast<int>(part.rowStarts.size()); }
    int across() const { return static_cast<int>(part.colStarts.size()); }
    int downOf(int row) const;
    int acrossOf(int col) const;
    int lastRow(int j) const; // the last row of page j down
    int lastCol(int i) const; // the last column of page i across
    int number(int i, int j) const;

    const PagedArea& part;
    int base = 0;
    bool acrossThenDown = false;
};

} // namespace office::pagecheck
