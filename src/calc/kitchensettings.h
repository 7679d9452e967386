#pragma once

#include "db/database.h"

namespace calc {

// The options of the settings row that the calculations read. An empty value counts as
// off, or as 0.
struct KitchenSettings {
    bool seasonal = false;    // Sezonnost: seasonal gross weights in use
    bool markupOn = false;    // NACEN: markup in use
    double generalMarkup = 0; // NACEN_PR: percent, when a dish has none of its own

    static KitchenSettings read(db::Database& database);
};

// A dish's own markup, else the general one (percent).
double MarkupPercent(const db::Value& cardMarkup, const KitchenSettings& settings);

// Rounds half to even on the decimal value meant: the noise that binary arithmetic leaves
// far below a cent (3.15 * 1.15 giving 3.6225000000000005) does not decide the direction.
double RoundHalfEven(double value, int digits);

// Rounds a cost or a document total to the program's number of decimals, half to even.
double RoundCost(double value);

} // namespace calc
