#pragma once

#include "db/rowset.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The quantities of a menu-requirement line: per portion in grams and in total in the
// product's unit, gross and net, related by the number of eaters and the unit's factor.
namespace editors {

// The line of the menu-requirement editor the quantities belong to.
struct RequirementLine {
    std::int64_t eaterTypeId = 0; // 0: every type of eater together
    std::int64_t cardId = 0;
    std::int64_t mealId = 0; // 0: none
    std::int64_t productId = 0;
    std::int64_t workingCopyId = 0;
};

// One working-copy row of the line with its product's unit factor and rounding rule.
struct RequirementRow {
    double kol = 0;
    double kolv = 0;
    double kolN = 0;
    double kolNv = 0;
    double koef = 0;
    db::Value ruleOkr;
};

// The rows of the line with their products' unit factor and rounding rule, in one order
// for the shares and the recalculation. With oneType, the row of the line's own type of
// eater, meal and dish; otherwise the rows of every type. None when they cannot be read.
db::RowSet ReadRequirementRowSet(const RequirementLine& line, bool oneType);
std::vector<RequirementRow> RequirementRowsOf(const db::RowSet& rows);

// The field whose value follows a changed one: 1 and 2 (gross), 4 and 5 (net).
int PartnerField(int changedField);

// The number of eaters of a row, koef × kolv ÷ kol to the nearest whole number (half to
// even), 0 when kol is not above 0. Throws an overflow beyond 32767 (a whole number of the
// runtime holds no more).
int EatersOfRow(const RequirementRow& row);

// The decimals of a product's rounding rule: rule − 1, the rounding setting for rule 0.
int DigitsOfRule(const db::Value& ruleOkr);

// The partner's new value when the changed field holds v: a per-portion value (fields 1
// and 4) becomes a total and the other way round, rounded by RoundValue. Nothing when the
// unit's factor or the number of eaters is 0.
std::optional<double> PartnerValue(int changedField, double v, double koef, int eaters, int digits);

// The share of each row in the four fields' values (percent, five decimals); a field
// whose value is 0 gets no shares.
std::array<std::vector<double>, 4> BuildShares(const std::vector<RequirementRow>& rows,
                                               const std::array<double, 4>& fieldValues);

// The partner's total when every type of eater changes together: each row's share of v
// turned into its partner quantity and rounded by its product's rule. A row without a
// share or without eaters adds nothing.
double SpreadTotal(int changedField, double v, const std::vector<RequirementRow>& rows,
                   const std::vector<double>& shares);

} // namespace editors
