#pragma once

#include <QString>

#include <algorithm>
#include <string_view>

// Cell coordinates as the prints use them: rows and columns counted from 1, as in R1C1.
namespace office {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    static CellRange cell(int row, int col) { return {row, col, row, col}; }
    // Corners in any order, as Range(Cells(a), Cells(b)) takes them.
    static CellRange of(int row1, int col1, int row2, int col2) {
        return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
                std::max(col1, col2)};
    }
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool intersects(const CellRange& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    bool isSingleCell() const { return top == bottom && left == right; }
    bool operator==(const CellRange&) const = default;
};

// Moves the span lo..hi of rows or columns for an insertion or deletion of count lines at
// `at` along its axis; false when the deletion takes the whole span.
bool moveSpan(int& lo, int& hi, int at, int count, bool insert);

// "A", "Z", "AA", ... for column 1, 26, 27, ...
QString columnLetters(int col);
// "B12" for row 12, column 2.
QString cellName(int row, int col);
// "A1:C4" (or "A1" for one cell).
QString rangeName(const CellRange& range);
// Parses "B12" or "$B$12"; false when the text is no cell name.
bool parseCellName(QStringView text, int& row, int& col);
bool parseCellName(std::string_view text, int& row, int& col);

} // namespace office
