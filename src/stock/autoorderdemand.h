#pragma once

#include "calc/calculation.h"
#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <vector>

// What the eaters of one automatic-order set-up need on the chosen plan days.
namespace stock {

// One placement of a dish on a chosen day and one product line of it, for the eaters of one
// eater line of a set-up: grams per portion and the number of eaters.
struct DemandRow {
    std::int64_t productId = 0;
    double gramsPerPortion = 0;
    std::int64_t eaterTypeId = 0;
    std::int64_t cardId = 0;
    std::optional<std::int64_t> eaters; // the eater line's count; none when it is empty
    db::Value ruleOkr;                  // the product's rule; none for a nested card's product
};

// The demand rows of the type of menu: for every eater line of its set-ups whose type of
// eater is in use, one row per placement of a dish on a chosen day and product line of the
// dish. A day the list names twice counts twice; day 0 names no day.
std::vector<DemandRow> DemandRows(calc::Calculation& calc, std::int64_t menuTypeId,
                                  const std::vector<std::int64_t>& dayIds);

// Puts the demand rows of one set-up into VREMAUTOZ in place of the earlier ones; they stay
// there after the run, for whoever wants to see what the order was made of.
void WriteDemandRows(db::Database& database, const std::vector<DemandRow>& rows);

// Fills VREM_TAB_KOL afresh from the demand rows: one row per product in its own unit, the
// sum of its rows each rounded by itself (per portion by the product's rule, then in the
// unit, with the seasonal losses of the day when the kitchen keeps them), marked with the
// set-up's storage. Rows of a product or unit that is gone, without a factor or without a
// count are left out.
void WriteDemandPerProduct(calc::Calculation& calc, const std::vector<DemandRow>& rows,
                           std::int64_t storageId, const QDate& day);

} // namespace stock
