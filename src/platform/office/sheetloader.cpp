/*
 * Builds a sheet's rows and cells by appending. When the same row or column comes again straight
 * away, the last entry is reused instead. An index lower than the last one sets unsorted_. finish
 * then sorts and merges everything in one pass, so the rows and cells come out ascending for the
 * binary searches that sheetorder supports.
 */
#include "office/sheetloader.h"

#include <algorithm>

namespace office {

// Only the last row is compared, so rows given as 1, 2, 1 leave three entries, two of them
// numbered 1, and set unsorted_; finish merges them.
Sheet::Row& SheetLoader::row(int row) {
    auto& rows = sheet_.rows_;
    if (!rows.empty() && rows.back().row == row)
        return rows.back();
    if (!rows.empty() && rows.back().row > row)
        unsorted_ = true;
    rows.push_back(Sheet::Row{});
    rows.back().row = row;
    return rows.back();
}

Sheet::Cell& SheetLoader::cell(int row, int col) {
    auto& cells = this->row(row).cells;
    if (!cells.empty() && cells.back().col == col)
        return cells.back();
    if (!cells.empty() && cells.back().col > col)
        unsorted_ = true;
    cells.push_back(Sheet::Cell{});
    cells.back().col = col;
    return cells.back();
}

void SheetLoader::finish() {
    if (!unsorted_)
        return;
    auto& rows = sheet_.rows_;
    // A stable sort keeps equal rows in file order, so the later copy stays later and its height
    // and cells win below.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Sheet::Row& a, const Sheet::Row& b) { return a.row < b.row; });
    std::vector<Sheet::Row> merged;
    for (Sheet::Row& r : rows) {
        if (!merged.empty() && merged.back().row == r.row) {
            Sheet::Row& into = merged.back();
            // A negative height means the row sets none, so it does not overwrite a height already
            // given.
            if (r.height >= 0)
                into.height = r.height;
            into.hidden = into.hidden || r.hidden;
            for (Sheet::Cell& c : r.cells)
                into.cells.push_back(std::move(c));
        } else {
            merged.push_back(std::move(r));
        }
    }
    for (Sheet::Row& r : merged) {
        std::stable_sort(r.cells.begin(), r.cells.end(),
                         [](const Sheet::Cell& a, const Sheet::Cell& b) { return a.col < b.col; });
        // Of two copies of one cell the later stands, as it would have overwritten the first.
        std::vector<Sheet::Cell> unique;
        for (Sheet::Cell& c : r.cells) {
            if (!unique.empty() && unique.back().col == c.col)
                unique.back() = std::move(c);
            else
                unique.push_back(std::move(c));
        }
        r.cells = std::move(unique);
    }
    rows = std::move(merged);
    unsorted_ = false;
}

} // namespace office
