#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace calc {

// Per product, the price per gram of its last delivery on or before the date. A batch is
// delivered when it counts by itself (dated by its own date, 1 January 1990 when it has
// none) or its receipt is posted (dated by the receipt). Of the batches of the latest
// date the highest price per gram wins; a product whose latest batches have no price, or
// that was never delivered, has none. With ids empty every product is priced.
std::unordered_map<std::int64_t, double>
LastDeliveryPricesPerGram(db::Database& database, const QDate& date,
                          const std::vector<std::int64_t>& productIds = {});

// Where the lines of a menu-requirement line cost come from.
struct RequirementSource {
    std::int64_t requirementId = 0;
    std::int64_t eaterTypeId = 0;
    bool workingCopy = false; // the editor's working copy rather than the posted lines
};

// One portion of a dish at planned prices: from the card expanded at the portion weight,
// or (with a source) from the lines of a menu-requirement for the dish and type of
// eater, equal lines counted once. Each line is rounded to the program's decimals and so
// is the sum; seasonal gross weights apply when seasonal is set and the option is on.
double CalcRequirementLineCost(std::int64_t cardId, double portionWeight, bool seasonal,
                               const QDate& date, const RequirementSource* source = nullptr);

// One portion of a dish, taken from its card at the portion weight, at the price of the
// last delivery of each product up to the date, with the dish's markup unless
// withoutMarkup.
double PriceByLastDelivery(std::int64_t cardId, double portionWeight, const QDate& date,
                           bool withoutMarkup);

} // namespace calc
