#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <vector>

// The products of a dish for a dish weight, nested cards expanded into theirs.
namespace planmenu {

struct DishProduct {
    QString productName;
    QString unitName;
    double net = 0;   // in the product's own unit
    double gross = 0; // in the product's own unit
    std::int64_t productId = 0;
    std::int64_t cardId = 0; // the card whose line it is
};

// The plain product lines of the card for `weight` grams, then each nested card with the
// weight it enters the dish at, depth first (its own nested cards before the next one).
// Comment and variant lines count nothing. A line naming its own card is skipped; a longer
// loop of nested cards stops the walk with calc::NestedCardCycle, whose text the caller shows.
std::vector<DishProduct> ProductsOfDish(db::Database& database, std::int64_t cardId, double weight);

} // namespace planmenu
