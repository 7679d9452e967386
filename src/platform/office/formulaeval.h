#pragma once

#include "office/formula.h"

// Inside the layer only: the functions formulas may call and the machine that runs a
// compiled formula, so that the saved workbook carries the numbers the spreadsheet shows.
namespace office {

struct FormulaFunction {
    const char* english;
    int minArgs;
    int maxArgs;
};

// The index of a function by its English name ("SUM"); -1 when this layer does not know it.
int formulaFunctionIndex(const QString& english);
const FormulaFunction& formulaFunction(int index);
// The English name of a function typed in Russian ("СУММ" -> "SUM"); other names unchanged.
QString englishFunctionName(const QString& upperName);

// Runs the postfix program of a formula over its tokens.
CellValue runFormula(const std::vector<Formula::Token>& tokens,
                     const std::vector<Formula::Step>& program, CellSource& source, int ownSheet);

} // namespace office
