#pragma once

#include "analysisrows.h"

#include "calc/calculation.h"

#include <QDate>

#include <cstdint>
#include <map>

// What the dishes of a day menu need of each product, per type of eater and in all, against
// the stock at the day menu's date; and the rounding of a need in the product's unit.
namespace planmenu::analysis {

struct StockNeed {
    AnalysisRows rows; // "Продукт", "Тип довольствующихся", by type, in all, stock, id
    bool zeroStock = false; // a needed product shows a stock of 0: receive it first
    QDate date;             // the day menu's date, or the one given when it has none
};

// The need is a portion's grams times the dish's eaters of the type.
StockNeed NeedAgainstStock(db::Database& database, std::int64_t dayMenuId, const QDate& fallback);

// One line's need x in the product's unit, rounded by the product's rule: 4 decimals without
// a rule; else to rule - 1 decimals (rule 1: up to the next whole number), or, where that
// gives 0, to the first of rule … rule + 3 decimals that does not, else rule + 4.
double LineNeed(double x, const db::Value& ruleOkr);

// The need of the day menu's dishes per type of eater and product, in grams: for each
// line, one portion's gross grams times the dish's eaters of the type.
struct NeedLine {
    std::int64_t eaterTypeId = 0;
    std::int64_t productId = 0;
    double grams = 0;
};
std::vector<NeedLine> DayMenuNeedLines(calc::Calculation& calc, std::int64_t dayMenuId,
                                       std::int64_t eaterTypeId);

} // namespace planmenu::analysis
