#pragma once

#include "office/formula.h"

// Inside the layer only: computes a formula's value from its tokens, so that the saved
// workbook carries the numbers that the spreadsheet would show.
namespace office {

class FormulaEvaluator {
public:
    FormulaEvaluator(const std::vector<Formula::Token>& tokens, const Formula::CellLookup& lookup)
        : t_(tokens), lookup_(lookup) {}
    CellValue run();
    // Whether the last run() found the tokens out of order ("1 +", "SUM(1").
    bool failedSyntax() const { return failedSyntax_; }

private:
    // An operand: a single value or a block of cells (for the functions that take ranges).
    struct Operand {
        Operand() = default;
        Operand(CellValue v) : value(std::move(v)) {} // NOLINT: values stand for operands
        CellValue value;
        bool isRange = false;
        CellRange range;
    };

    Operand comparison();
    Operand concatenation();
    Operand additive();
    Operand term();
    Operand power();
    Operand unary();
    Operand percent();
    Operand primary();
    Operand call(const QString& name);

    CellValue scalar(const Operand& o);
    bool atOperator(const char* op) const;
    [[noreturn]] void syntaxError() const;

    const std::vector<Formula::Token>& t_;
    const Formula::CellLookup& lookup_;
    std::size_t pos_ = 0;
    bool failedSyntax_ = false;
};

} // namespace office
