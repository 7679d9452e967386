#include "office/calcengine.h"

#include "office/workbook.h"

#include <algorithm>

namespace office {

bool CalcEngine::isCurrent(const Formula& f) const {
    return f.stamp_ == book_->generation();
}

CellValue CalcEngine::read(Sheet& sheet, int row, int col) {
    if (sheet.isCovered(row, col))
        return CellValue();
    const Sheet::Cell* c = sheet.findCellMutable(row, col);
    if (!c)
        return CellValue();
    const Formula* f = c->formula.get();
    if (!f || !f->isComputable() || isCurrent(*f))
        return c->value;
    if (f->busy_)
        return ErrorValue{QStringLiteral("#VALUE!")}; // it reaches itself
    waiting_.push_back({&sheet, row, col});
    return CellValue();
}

CellValue CalcEngine::value(int sheet, int row, int col) {
    Sheet* s = book_->sheetById(sheet);
    if (!s)
        return ErrorValue{QStringLiteral("#REF!")};
    return read(*s, row, col);
}

void CalcEngine::values(int sheet, const CellRange& range,
                        const std::function<bool(const CellValue&)>& f) {
    Sheet* s = book_->sheetById(sheet);
    if (!s) {
        f(ErrorValue{QStringLiteral("#REF!")});
        return;
    }
    // Only the stored cells of the range are visited, however large the range.
    const auto& rows = s->rows_;
    auto row = std::lower_bound(rows.begin(), rows.end(), range.top,
                                [](const Sheet::Row& r, int n) { return r.row < n; });
    for (; row != rows.end() && row->row <= range.bottom; ++row) {
        const auto& cells = row->cells;
        auto c = std::lower_bound(cells.begin(), cells.end(), range.left,
                                  [](const Sheet::Cell& cell, int n) { return cell.col < n; });
        for (; c != cells.end() && c->col <= range.right; ++c) {
            if (isEmpty(c->value) && !c->formula)
                continue;
            const CellValue v = read(*s, row->row, c->col);
            if (!isEmpty(v) && !f(v))
                return;
        }
    }
}

void CalcEngine::compute(Position start) {
    std::vector<Position> work{start};
    try {
        while (!work.empty()) {
            const Position p = work.back();
            Sheet::Cell* c = p.sheet->findCellMutable(p.row, p.col);
            Formula* f = c && c->formula && c->formula->isComputable() ? c->formula.get() : nullptr;
            if (!f || isCurrent(*f)) {
                if (f)
                    f->busy_ = false;
                work.pop_back();
                continue;
            }
            f->busy_ = true;
            waiting_.clear();
            CellValue v = f->evaluate(*this, p.sheet->id());
            if (waiting_.empty()) {
                c->value = std::move(v);
                f->stamp_ = book_->generation();
                f->busy_ = false;
                work.pop_back();
            } else {
                // Its dependencies first; then it is computed again with their values.
                work.insert(work.end(), waiting_.begin(), waiting_.end());
            }
        }
    } catch (...) {
        for (const Position& p : work) {
            if (Sheet::Cell* c = p.sheet->findCellMutable(p.row, p.col); c && c->formula)
                c->formula->busy_ = false;
        }
        waiting_.clear();
        throw;
    }
}

CellValue CalcEngine::formulaValue(const Sheet& sheet, int row, int col) {
    Sheet& s = const_cast<Sheet&>(sheet);
    Sheet::Cell* c = s.findCellMutable(row, col);
    if (!c)
        return CellValue();
    if (c->formula && c->formula->isComputable() && !isCurrent(*c->formula))
        compute({&s, row, col});
    return c->value;
}

void CalcEngine::recalculate() {
    for (int i = 0; i < book_->sheetCount(); ++i) {
        Sheet& s = book_->sheet(i);
        for (Sheet::Row& r : s.rows_) {
            for (Sheet::Cell& c : r.cells) {
                if (c.formula && c.formula->isComputable() && !isCurrent(*c.formula))
                    compute({&s, r.row, c.col});
            }
        }
    }
}

void CalcEngine::acceptStoredValues() {
    book_->forEachFormula([&](Formula& f, int) {
        f.stamp_ = book_->generation();
        f.busy_ = false;
    });
}

} // namespace office
