#pragma once

#include "office/formula.h"

#include <vector>

namespace office {

class Sheet;
class Workbook;

// Computes the formulas of a workbook when their values are asked for, never while a file
// is read. A value stays until the workbook is edited again. Cells are computed from an
// explicit list of work, dependencies first, so a chain of references as long as the sheet
// (a running total over every row) needs no deep call stack; a formula that reaches itself
// through its references shows #VALUE!.
class CalcEngine final : public CellSource {
public:
    explicit CalcEngine(Workbook& book) : book_(&book) {}
    void rebind(Workbook& book) { book_ = &book; }

    // The value of the formula in the sheet's cell, computed if an edit made it stale.
    CellValue formulaValue(const Sheet& sheet, int row, int col);
    // Computes every stale formula of the workbook (before it is saved).
    void recalculate();
    // Takes the stored values of every formula as current (after a file is read).
    void acceptStoredValues();

    // CellSource
    CellValue value(int sheet, int row, int col) override;
    void values(int sheet, const CellRange& range,
                const std::function<bool(const CellValue&)>& f) override;

private:
    struct Position {
        Sheet* sheet;
        int row;
        int col;
    };
    bool isCurrent(const Formula& f) const;
    // The value a reference reads: stored, computed, or (while a dependency waits to be
    // computed) empty with the dependency noted.
    CellValue read(Sheet& sheet, int row, int col);
    void compute(Position start);

    Workbook* book_;
    std::vector<Position> waiting_;
};

} // namespace office
