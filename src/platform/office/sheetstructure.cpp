// Structural edits of a sheet: everything that moves cells moves merges, heights, page
// breaks and formula references along, as the spreadsheet does.
#include "office/officeerror.h"
#include "office/sheet.h"

namespace office {

namespace {

void checkSpan(int at, int count, int limit) {
    if (at < 1 || count < 1 || at > limit || count > limit)
        throw OfficeError(
            QStringLiteral("Неверный диапазон строк или столбцов: %1, %2.").arg(at).arg(count));
}

void moveMerges(std::vector<CellRange>& merges, int at, int count, bool insert, bool rows) {
    std::vector<CellRange> kept;
    for (CellRange m : merges) {
        const bool alive = rows ? moveSpan(m.top, m.bottom, at, count, insert)
                                : moveSpan(m.left, m.right, at, count, insert);
        if (alive && !m.isSingleCell())
            kept.push_back(m);
    }
    merges = std::move(kept);
}

} // namespace

void Sheet::forEachFormula(const std::function<void(Formula&)>& f) {
    for (Row& r : rows_) {
        for (Cell& c : r.cells) {
            if (c.formula && !c.formula->isOpaque())
                f(*c.formula);
        }
    }
}

void Sheet::shiftPageRows(int at, int count, bool insert) {
    std::set<int> breaks;
    for (int b : page_.rowBreaks) {
        int lo = b;
        int hi = b;
        if (moveSpan(lo, hi, at, count, insert))
            breaks.insert(lo);
    }
    page_.rowBreaks = std::move(breaks);
    if (page_.titleFirstRow > 0 &&
        !moveSpan(page_.titleFirstRow, page_.titleLastRow, at, count, insert))
        page_.titleFirstRow = page_.titleLastRow = 0;
    if (page_.printArea &&
        !moveSpan(page_.printArea->top, page_.printArea->bottom, at, count, insert))
        page_.printArea.reset();
}

void Sheet::insertRows(int at, int count) {
    checkSpan(at, count, kMaxRows);
    if (at <= rowCount()) {
        // New rows look like the row above them, as "format same as above" makes them.
        Row blank;
        if (at > 1) {
            const Row& above = rows_[at - 2];
            blank.height = above.height;
            blank.cells.resize(above.cells.size());
            for (std::size_t i = 0; i < above.cells.size(); ++i)
                blank.cells[i].style = above.cells[i].style;
        }
        rows_.insert(rows_.begin() + (at - 1), count, blank);
    }
    moveMerges(merges_, at, count, true, true);
    forEachFormula([&](Formula& f) { f.insertRows(at, count); });
    shiftPageRows(at, count, true);
    mergesChanged();
}

void Sheet::deleteRows(int at, int count) {
    checkSpan(at, count, kMaxRows);
    if (at <= rowCount()) {
        const int last = std::min(at + count - 1, rowCount());
        rows_.erase(rows_.begin() + (at - 1), rows_.begin() + last);
    }
    moveMerges(merges_, at, count, false, true);
    forEachFormula([&](Formula& f) { f.deleteRows(at, count); });
    shiftPageRows(at, count, false);
    mergesChanged();
}

void Sheet::insertColumns(int at, int count) {
    checkSpan(at, count, kMaxColumns);
    for (Row& r : rows_) {
        if (at <= static_cast<int>(r.cells.size())) {
            Cell blank;
            if (at > 1)
                blank.style = r.cells[at - 2].style;
            r.cells.insert(r.cells.begin() + (at - 1), count, blank);
        }
    }
    if (at <= columnCount()) {
        const Column left = at > 1 ? cols_[at - 2] : Column{};
        cols_.insert(cols_.begin() + (at - 1), count, left);
    }
    moveMerges(merges_, at, count, true, false);
    forEachFormula([&](Formula& f) { f.insertColumns(at, count); });
    if (page_.printArea)
        moveSpan(page_.printArea->left, page_.printArea->right, at, count, true);
    mergesChanged();
}

void Sheet::deleteColumns(int at, int count) {
    checkSpan(at, count, kMaxColumns);
    for (Row& r : rows_) {
        const int size = static_cast<int>(r.cells.size());
        if (at <= size)
            r.cells.erase(r.cells.begin() + (at - 1),
                          r.cells.begin() + std::min(at + count - 1, size));
    }
    if (at <= columnCount())
        cols_.erase(cols_.begin() + (at - 1),
                    cols_.begin() + std::min(at + count - 1, columnCount()));
    moveMerges(merges_, at, count, false, false);
    forEachFormula([&](Formula& f) { f.deleteColumns(at, count); });
    if (page_.printArea &&
        !moveSpan(page_.printArea->left, page_.printArea->right, at, count, false))
        page_.printArea.reset();
    mergesChanged();
}

void Sheet::insertCellsShiftRight(const CellRange& range) {
    checkSpan(range.top, range.rows(), kMaxRows);
    checkSpan(range.left, range.columns(), kMaxColumns);
    const int count = range.columns();
    for (int r = range.top; r <= std::min(range.bottom, rowCount()); ++r) {
        auto& cells = rows_[r - 1].cells;
        if (range.left <= static_cast<int>(cells.size())) {
            Cell blank;
            if (range.left > 1)
                blank.style = cells[range.left - 2].style;
            cells.insert(cells.begin() + (range.left - 1), count, blank);
        }
    }
    for (CellRange& m : merges_) {
        if (m.top >= range.top && m.bottom <= range.bottom && m.left >= range.left) {
            m.left += count;
            m.right += count;
        }
    }
    const CellRange band{range.top, range.left, range.bottom, kMaxColumns};
    forEachFormula([&](Formula& f) { f.shiftCellsRight(band, count); });
    mergesChanged();
}

void Sheet::copyRange(const CellRange& source, Sheet& target, int targetRow, int targetCol) const {
    const int dRow = targetRow - source.top;
    const int dCol = targetCol - source.left;
    if (targetRow < 1 || targetCol < 1 || source.bottom + dRow > kMaxRows ||
        source.right + dCol > kMaxColumns)
        throw OfficeError(QStringLiteral("Место вставки за пределами листа."));
    const bool samePool = styles_ == target.styles_;
    // The source is read whole first: source and target may overlap on one sheet.
    std::vector<Cell> block;
    block.reserve(static_cast<std::size_t>(source.rows()) * source.columns());
    for (int r = source.top; r <= source.bottom; ++r) {
        for (int c = source.left; c <= source.right; ++c) {
            const Cell* cell = findCell(r, c);
            Cell copy = cell ? *cell : Cell{CellValue(), std::nullopt, columnStyle(c)};
            if (!samePool)
                copy.style = target.styles_->intern(styles_->at(copy.style));
            if (copy.formula)
                copy.formula->translate(dRow, dCol);
            block.push_back(std::move(copy));
        }
    }
    std::vector<CellRange> innerMerges;
    for (const CellRange& m : merges_) {
        if (m.top >= source.top && m.bottom <= source.bottom && m.left >= source.left &&
            m.right <= source.right)
            innerMerges.push_back({m.top + dRow, m.left + dCol, m.bottom + dRow, m.right + dCol});
    }
    const CellRange dest{targetRow, targetCol, source.bottom + dRow, source.right + dCol};
    target.unmerge(dest);
    std::size_t i = 0;
    for (int r = dest.top; r <= dest.bottom; ++r) {
        for (int c = dest.left; c <= dest.right; ++c)
            target.cellAt(r, c) = std::move(block[i++]);
    }
    target.merges_.insert(target.merges_.end(), innerMerges.begin(), innerMerges.end());
    target.mergesChanged();
}

void Sheet::copyRows(int firstRow, int lastRow, Sheet& target, int targetRow) const {
    int width = columnCount();
    for (int r = firstRow; r <= std::min(lastRow, rowCount()); ++r)
        width = std::max(width, static_cast<int>(rows_[r - 1].cells.size()));
    std::vector<std::pair<double, bool>> sizes;
    for (int r = firstRow; r <= lastRow; ++r)
        sizes.emplace_back(hasCustomHeight(r) ? rowHeight(r) : -1.0, isRowHidden(r));
    copyRange(CellRange::of(firstRow, 1, lastRow, std::max(width, 1)), target, targetRow, 1);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Row& row = target.rowAt(targetRow + static_cast<int>(i));
        row.height = sizes[i].first;
        row.hidden = sizes[i].second;
    }
}

} // namespace office
