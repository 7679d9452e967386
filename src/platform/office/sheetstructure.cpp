// Structural edits of a sheet: everything that moves cells moves merges, heights, page
// breaks, notes, links and formula references along, as the spreadsheet does.
#include "office/officeerror.h"
#include "office/sheetorder.h"
#include "office/workbook.h"

namespace office {

using sheetorder::byCol;
using sheetorder::byRow;

namespace {

// A cell counts as filled when it has a non-empty value or any formula; a cell that carries only a
// style does not.
bool holdsSomething(const Sheet::Cell& c) {
    return !isEmpty(c.value) || c.formula;
}

// Moves one position along an axis; false when the deletion takes it.
bool movePoint(int& at, int where, int count, bool insert) {
    // Treats the point as a one-wide span, so moveSpan's rule for spans covers single positions
    // too.
    int hi = at;
    return moveSpan(at, hi, where, count, insert);
}

// Moves a range along an axis; false when it is gone or pushed off the sheet.
bool moveRange(CellRange& r, bool rows, int at, int count, bool insert) {
    // lo and hi are bound after moveSpan has moved the range, so the edge checks see the new
    // position.
    const bool alive = rows ? moveSpan(r.top, r.bottom, at, count, insert)
                            : moveSpan(r.left, r.right, at, count, insert);
    const int limit = rows ? kMaxRows : kMaxColumns;
    int& lo = rows ? r.top : r.left;
    int& hi = rows ? r.bottom : r.right;
    // A range that starts past the sheet's edge is dropped, and one that only ends past it is cut
    // back at the edge.
    if (!alive || lo > limit)
        return false;
    hi = std::min(hi, limit);
    return true;
}

} // namespace

void Sheet::shiftPageRows(int at, int count, bool insert) {
    std::set<int> breaks;
    // Breaks are rebuilt into a fresh set, because two breaks may land on one row after a deletion
    // and the set keeps only one.
    for (int b : page_.rowBreaks) {
        if (movePoint(b, at, count, insert) && b <= kMaxRows)
            breaks.insert(b);
    }
    page_.rowBreaks = std::move(breaks);
    // A titleFirstRow of 0 means there are no print title rows; if the deletion takes the whole
    // span, both ends are reset to 0.
    if (page_.titleFirstRow > 0 &&
        !moveSpan(page_.titleFirstRow, page_.titleLastRow, at, count, insert))
        page_.titleFirstRow = page_.titleLastRow = 0;
    if (page_.printArea && !moveRange(*page_.printArea, true, at, count, insert))
        page_.printArea.reset();
    std::erase_if(page_.morePrintAreas,
                  [&](CellRange& r) { return !moveRange(r, true, at, count, insert); });
}

// Shared by row and column edits; rows picks which coordinate of each note, link, validation,
// filter and merge moves.
void Sheet::moveAnnotations(bool rows, int at, int count, bool insert) {
    auto point = [&](auto& item) {
        int& v = rows ? item.row : item.col;
        // True means erase: the point was deleted, or an insertion pushed it past the last row or
        // column.
        return !movePoint(v, at, count, insert) || v > (rows ? kMaxRows : kMaxColumns);
    };
    std::erase_if(comments_, point);
    std::erase_if(links_, point);
    for (DataValidation& v : validations_)
        std::erase_if(v.ranges,
                      [&](CellRange& r) { return !moveRange(r, rows, at, count, insert); });
    // A validation whose ranges were all deleted has nothing left to govern and is removed as a
    // whole.
    std::erase_if(validations_, [](const DataValidation& v) { return v.ranges.empty(); });
    if (autoFilter_ && !moveRange(*autoFilter_, rows, at, count, insert))
        autoFilter_.reset();
    // Column breaks, print title columns and the column side of print areas move only here,
    // because shiftPageRows handles just the row side.
    if (!rows) {
        std::set<int> breaks;
        for (int b : page_.columnBreaks) {
            if (movePoint(b, at, count, insert) && b <= kMaxColumns)
                breaks.insert(b);
        }
        page_.columnBreaks = std::move(breaks);
        if (page_.titleFirstCol > 0 &&
            !moveSpan(page_.titleFirstCol, page_.titleLastCol, at, count, insert))
            page_.titleFirstCol = page_.titleLastCol = 0;
        if (page_.printArea && !moveRange(*page_.printArea, false, at, count, insert))
            page_.printArea.reset();
        std::erase_if(page_.morePrintAreas,
                      [&](CellRange& r) { return !moveRange(r, false, at, count, insert); });
    }
    std::vector<CellRange> merges;
    for (CellRange m : merges_.all()) {
        // A merge that a deletion shrinks to one cell is no longer a merge and is not kept.
        if (moveRange(m, rows, at, count, insert) && !m.isSingleCell())
            merges.push_back(m);
    }
    merges_.assign(std::move(merges));
}

namespace {

// Throws for a start or count below 1 or above the axis limit; the sheet is only used to name the
// file in the message.
void checkSpan(int at, int count, int limit, const Sheet& sheet) {
    if (at < 1 || count < 1 || at > limit || count > limit)
        throw OfficeError(aboutFile(
            sheet.workbook().fileName(),
            QStringLiteral("Неверный диапазон строк или столбцов: %1, %2.").arg(at).arg(count)));
}

} // namespace

void Sheet::insertRows(int at, int count) {
    checkSpan(at, count, kMaxRows, *this);
    // Walks backwards over just the rows numbered above kMaxRows - count, the rows an insertion of
    // count would push off the sheet; only those at or below the insertion point move.
    for (auto r = rows_.rbegin(); r != rows_.rend() && r->row > kMaxRows - count; ++r) {
        // The check runs before any row moves. A row that holds only styles may be pushed off and
        // lost without complaint.
        if (r->row >= at && std::any_of(r->cells.begin(), r->cells.end(), holdsSomething))
            fail(QStringLiteral("Вставка строк вытеснила бы заполненные ячейки за край листа "
                                "\"%1\".")
                     .arg(name_));
    }
    // New rows look like the row above them, as "format same as above" makes them.
    Row blank;
    // The new rows copy only the height, the outline level and the non-zero styles of the row
    // above; no values or formulas are carried over.
    if (const Row* above = at > 1 ? findRow(at - 1) : nullptr) {
        blank.height = above->height;
        blank.outlineLevel = above->outlineLevel;
        for (const Cell& c : above->cells) {
            if (c.style != 0) {
                Cell styled;
                styled.col = c.col;
                styled.style = c.style;
                blank.cells.push_back(std::move(styled));
            }
        }
    }
    // byRow makes lower_bound find the first row numbered at or more; that row and every row after
    // it move down by count.
    auto first = std::lower_bound(rows_.begin(), rows_.end(), at, byRow);
    for (auto r = first; r != rows_.end(); ++r)
        r->row += count;
    std::erase_if(rows_, [](const Row& r) { return r.row > kMaxRows; });
    // Blank rows are stored only when they carry something, because an absent row already looks
    // like an empty default row.
    if (blank.height >= 0 || blank.outlineLevel > 0 || !blank.cells.empty()) {
        first = std::lower_bound(rows_.begin(), rows_.end(), at, byRow);
        std::vector<Row> added(count, blank);
        for (int i = 0; i < count; ++i)
            added[i].row = at + i;
        // Rows at to at + count - 1 are free after the shift, so inserting before the row found
        // again keeps the order. For example, with at 5 and count 2, row 5 becomes 7, and the new
        // rows 5 and 6 go in front of it.
        rows_.insert(first, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    }
    // Formulas on every sheet of the book are adjusted, because they may refer to this sheet by
    // its id_.
    forEachBookFormula([&](Formula& f, int owner) { f.insertRows(at, count, id_, owner); });
    shiftPageRows(at, count, true);
    moveAnnotations(true, at, count, true);
    changed();
}

void Sheet::deleteRows(int at, int count) {
    checkSpan(at, count, kMaxRows, *this);
    const int last = at + count - 1;
    // Rows in the deleted band are dropped before the shift. For example, with at 3 and count 2,
    // rows 3 and 4 go and row 5 becomes row 3.
    std::erase_if(rows_, [&](const Row& r) { return r.row >= at && r.row <= last; });
    // After the erase, the first row numbered at or more lies past the deleted band, so it and
    // every row after it move up.
    for (auto r = std::lower_bound(rows_.begin(), rows_.end(), at, byRow); r != rows_.end(); ++r)
        r->row -= count;
    forEachBookFormula([&](Formula& f, int owner) { f.deleteRows(at, count, id_, owner); });
    shiftPageRows(at, count, false);
    moveAnnotations(true, at, count, false);
    changed();
}

void Sheet::insertColumns(int at, int count) {
    checkSpan(at, count, kMaxColumns, *this);
    for (const Row& r : rows_) {
        // Within each row, only cells with a column above kMaxColumns - count are inspected,
        // walking from the right.
        for (auto c = r.cells.rbegin(); c != r.cells.rend() && c->col > kMaxColumns - count; ++c) {
            if (c->col >= at && holdsSomething(*c))
                fail(QStringLiteral("Вставка столбцов вытеснила бы заполненные ячейки за край "
                                    "листа \"%1\".")
                         .arg(name_));
        }
    }
    for (Row& r : rows_) {
        auto first = std::lower_bound(r.cells.begin(), r.cells.end(), at, byCol);
        for (auto c = first; c != r.cells.end(); ++c)
            c->col += count;
        // Cells pushed past the last column are dropped; the check above has made sure they held
        // at most a style.
        std::erase_if(r.cells, [](const Cell& c) { return c.col > kMaxColumns; });
        // New cells look like the cell on their left.
        first = std::lower_bound(r.cells.begin(), r.cells.end(), at, byCol);
        // The new cells take the style of the cell exactly at column at - 1. With no such cell, or
        // one with style 0, nothing is added.
        if (first != r.cells.begin() && std::prev(first)->col == at - 1 &&
            std::prev(first)->style != 0) {
            const std::uint32_t style = std::prev(first)->style;
            std::vector<Cell> added(count);
            for (int i = 0; i < count; ++i) {
                added[i].col = at + i;
                added[i].style = style;
            }
            r.cells.insert(first, std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
        }
    }
    // cols_ holds column settings by index at - 1 and covers only the first columnCount columns.
    // An insertion beyond them needs no new entries.
    if (at <= columnCount()) {
        // The inserted columns copy the left neighbour's settings, or the defaults at column 1,
        // but are never hidden or collapsed.
        Column left = at > 1 ? cols_[at - 2] : Column{};
        left.hidden = false;
        left.collapsed = false;
        cols_.insert(cols_.begin() + (at - 1), count, left);
        if (columnCount() > kMaxColumns)
            cols_.resize(kMaxColumns);
    }
    forEachBookFormula([&](Formula& f, int owner) { f.insertColumns(at, count, id_, owner); });
    moveAnnotations(false, at, count, true);
    changed();
}

void Sheet::deleteColumns(int at, int count) {
    checkSpan(at, count, kMaxColumns, *this);
    const int last = at + count - 1;
    for (Row& r : rows_) {
        std::erase_if(r.cells, [&](const Cell& c) { return c.col >= at && c.col <= last; });
        for (auto c = std::lower_bound(r.cells.begin(), r.cells.end(), at, byCol);
             c != r.cells.end(); ++c)
            c->col -= count;
    }
    // The end is clamped to columnCount. With 5 columns, at 4 and count 3, indices 3 to 4 are
    // erased, which are columns 4 and 5.
    if (at <= columnCount())
        cols_.erase(cols_.begin() + (at - 1),
                    cols_.begin() + std::min(at + count - 1, columnCount()));
    forEachBookFormula([&](Formula& f, int owner) { f.deleteColumns(at, count, id_, owner); });
    moveAnnotations(false, at, count, false);
    changed();
}

// Only the rows of range.top to range.bottom move, from range.left to the right edge; other rows,
// page breaks, print areas and validations stay where they are.
void Sheet::insertCellsShiftRight(const CellRange& range) {
    checkSpan(range.top, range.rows(), kMaxRows, *this);
    checkSpan(range.left, range.columns(), kMaxColumns, *this);
    const int count = range.columns();
    // band tests a row's number against the range's rows; rows that are not stored are skipped
    // because they have no cells to move.
    auto band = [&](Row& r) { return r.row >= range.top && r.row <= range.bottom; };
    for (Row& r : rows_) {
        if (!band(r))
            continue;
        for (auto c = r.cells.rbegin(); c != r.cells.rend() && c->col > kMaxColumns - count; ++c) {
            if (c->col >= range.left && holdsSomething(*c))
                fail(QStringLiteral("Вставка ячеек вытеснила бы заполненные ячейки за край "
                                    "листа \"%1\".")
                         .arg(name_));
        }
    }
    for (Row& r : rows_) {
        if (!band(r))
            continue;
        auto first = std::lower_bound(r.cells.begin(), r.cells.end(), range.left, byCol);
        for (auto c = first; c != r.cells.end(); ++c)
            c->col += count;
        first = std::lower_bound(r.cells.begin(), r.cells.end(), range.left, byCol);
        if (first != r.cells.begin() && std::prev(first)->col == range.left - 1 &&
            std::prev(first)->style != 0) {
            const std::uint32_t style = std::prev(first)->style;
            std::vector<Cell> added(count);
            for (int i = 0; i < count; ++i) {
                added[i].col = range.left + i;
                added[i].style = style;
            }
            r.cells.insert(first, std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
        }
    }
    // Merges inside the band move with their cells, those the insertion point cuts grow,
    // and those reaching into the band's moving cells from above or below are undone:
    // otherwise half of them would move and overlap what did not.
    std::vector<CellRange> merges;
    for (CellRange m : merges_.all()) {
        const bool touchesBand = m.bottom >= range.top && m.top <= range.bottom;
        // Merges outside the band's rows, or wholly left of the insertion column, stay as they
        // are.
        if (!touchesBand || m.right < range.left) {
            merges.push_back(m);
        } else if (m.top >= range.top && m.bottom <= range.bottom) {
            if (m.left >= range.left)
                m.left += count;
            m.right = std::min(m.right + count, kMaxColumns);
            if (m.left <= kMaxColumns && !m.isSingleCell())
                merges.push_back(m);
        }
    }
    merges_.assign(std::move(merges));
    // The moving block spans from the insertion column to the last column, limited to the band's
    // rows; formulas that point into it shift right by count.
    const CellRange moving{range.top, range.left, range.bottom, kMaxColumns};
    forEachBookFormula(
        [&](Formula& f, int owner) { f.shiftCellsRight(moving, count, id_, owner); });
    // Notes and links inside the moving block shift, and any pushed past the last column are
    // erased.
    auto shift = [&](auto& item) {
        if (moving.contains(item.row, item.col))
            item.col += count;
        return item.col > kMaxColumns;
    };
    std::erase_if(comments_, shift);
    std::erase_if(links_, shift);
    changed();
}

void Sheet::copyRange(const CellRange& source, Sheet& target, int targetRow, int targetCol) const {
    const int dRow = targetRow - source.top;
    const int dCol = targetCol - source.left;
    // The target cell and the far corner of the copy must both lie on the sheet; dRow and dCol
    // move every copied position by the same amount.
    if (targetRow < 1 || targetCol < 1 || source.bottom + dRow > kMaxRows ||
        source.right + dCol > kMaxColumns)
        target.fail(QStringLiteral("Место вставки за пределами листа \"%1\".").arg(target.name_));
    // Style numbers are meaningful only in their own pool, so a copy to a book with another pool
    // re-interns each style there.
    const bool samePool = styles_ == target.styles_;
    const bool sameBook = book_ == target.book_;
    // The source is read whole first: source and target may overlap on one sheet.
    std::vector<std::pair<int, Cell>> block; // target row, cell with its target column
    auto row = std::lower_bound(rows_.begin(), rows_.end(), source.top, byRow);
    for (; row != rows_.end() && row->row <= source.bottom; ++row) {
        auto c = std::lower_bound(row->cells.begin(), row->cells.end(), source.left, byCol);
        for (; c != row->cells.end() && c->col <= source.right; ++c) {
            Cell copy = *c;
            copy.col += dCol;
            if (!samePool)
                copy.style = target.styles_->intern(styles_->at(copy.style));
            if (copy.formula) {
                copy.formula->translate(dRow, dCol);
                // sheetId returns 0 for a name the target book lacks, so a reference to such a
                // sheet loses its sheet.
                if (!sameBook) {
                    // Another book's sheets are found again by name, or the reference is lost.
                    copy.formula->remapSheets(
                        [&](int id) { return target.book_->sheetId(book_->sheetName(id)); });
                }
            }
            block.emplace_back(row->row + dRow, std::move(copy));
        }
    }
    // Only merges that lie wholly inside the source are copied; merges that only cut its edge are
    // not.
    std::vector<CellRange> innerMerges;
    for (const CellRange& m : merges_.all()) {
        if (m.top >= source.top && m.bottom <= source.bottom && m.left >= source.left &&
            m.right <= source.right)
            innerMerges.push_back({m.top + dRow, m.left + dCol, m.bottom + dRow, m.right + dCol});
    }
    // Items are taken by value, so the source's notes and links stay untouched while the copies
    // get the offset.
    auto movedCopies = [&](const auto& items) {
        std::remove_cvref_t<decltype(items)> out;
        for (auto item : items) {
            if (source.contains(item.row, item.col)) {
                item.row += dRow;
                item.col += dCol;
                out.push_back(std::move(item));
            }
        }
        return out;
    };
    const std::vector<CellComment> comments = movedCopies(comments_);
    const std::vector<CellLink> links = movedCopies(links_);

    const CellRange dest{targetRow, targetCol, source.bottom + dRow, source.right + dCol};
    // The destination is cleared of merges, cells, notes and links first, so an empty source cell
    // leaves an empty target cell instead of the old content.
    target.merges_.removeTouching(dest);
    for (Row& r : target.rows_) {
        if (r.row >= dest.top && r.row <= dest.bottom)
            std::erase_if(r.cells,
                          [&](const Cell& c) { return c.col >= dest.left && c.col <= dest.right; });
    }
    for (auto& [r, cell] : block) {
        // The column is read into a local before the cell is moved from.
        const int col = cell.col;
        target.cellAt(r, col) = std::move(cell);
    }
    for (const CellRange& m : innerMerges)
        target.merges_.add(m);
    auto inDest = [&](const auto& item) { return dest.contains(item.row, item.col); };
    std::erase_if(target.comments_, inDest);
    std::erase_if(target.links_, inDest);
    target.comments_.insert(target.comments_.end(), comments.begin(), comments.end());
    target.links_.insert(target.links_.end(), links.begin(), links.end());
    target.changed();
}

void Sheet::copyRows(int firstRow, int lastRow, Sheet& target, int targetRow) const {
    // width is the rightmost stored column among the copied rows, at least 1, so the cell copy
    // covers every cell of those rows.
    int width = 1;
    std::vector<Row> sizes;
    auto row = std::lower_bound(rows_.begin(), rows_.end(), firstRow, byRow);
    for (; row != rows_.end() && row->row <= lastRow; ++row) {
        if (!row->cells.empty())
            width = std::max(width, row->cells.back().col);
        Row size;
        size.row = row->row - firstRow + targetRow;
        size.height = row->height;
        size.hidden = row->hidden;
        size.outlineLevel = row->outlineLevel;
        size.collapsed = row->collapsed;
        sizes.push_back(std::move(size));
    }
    copyRange(CellRange::of(firstRow, 1, lastRow, width), target, targetRow, 1);
    const int targetLast = targetRow + (lastRow - firstRow);
    // Row settings across the whole target span are reset to defaults first. A source row that
    // holds nothing is not stored, and would otherwise leave the target row's old height or hidden
    // state in place.
    for (Row& r : target.rows_) {
        if (r.row >= targetRow && r.row <= targetLast) {
            r.height = -1;
            r.hidden = r.collapsed = false;
            r.outlineLevel = 0;
        }
    }
    for (const Row& size : sizes) {
        // rowAt creates the row when it is missing, so source rows with settings but no cells keep
        // their settings.
        Row& r = target.rowAt(size.row);
        r.height = size.height;
        r.hidden = size.hidden;
        r.outlineLevel = size.outlineLevel;
        r.collapsed = size.collapsed;
    }
}

} // namespace office
