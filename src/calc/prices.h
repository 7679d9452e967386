#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace calc {

class Calculation;

// Per product, the price per gram of its last delivery on or before the date. A batch is
// delivered when it counts by itself (dated by its own date, 1 January 1990 when it has
// none) or its receipt is posted (dated by the receipt). Of the batches of the latest
// date the highest price per gram wins; a product whose latest batches have no price (or
// a unit factor of 0), or that was never delivered, has none. With ids empty every
// product is priced; the ids travel as one bound value, however many they are. With a
// store (storeId not 0) only that store's batches date and price a product.
std::unordered_map<std::int64_t, double>
LastDeliveryPricesPerGram(db::Database& database, const QDate& date,
                          const std::vector<std::int64_t>& productIds = {},
                          std::int64_t storeId = 0);
// The same for a set made by IdSet, or every product without one.
void ReadLastDeliveryPrices(db::Database& database, const QDate& date,
                            const std::optional<db::Value>& idSet,
                            std::unordered_map<std::int64_t, double>& into,
                            std::int64_t storeId = 0);

// Where the lines of a menu-requirement line cost come from.
struct RequirementSource {
    std::int64_t requirementId = 0;
    std::int64_t eaterTypeId = 0;
    bool workingCopy = false; // the editor's working copy rather than the posted lines
};

// One portion of a dish at planned prices: from the card expanded at the portion weight,
// or (with a source) from the lines of a menu-requirement for the dish and type of
// eater, equal lines counted once. Without seasonal losses each line costs its grams at
// the planned price per gram rounded to the program's decimals, and the sum is rounded
// again; a line without a planned price counts 0. With seasonal set and the option on,
// each line with a planned price costs the price times its quantity in the product's own
// unit passed through the seasonal losses (rounded to 2 decimals there), and nothing is
// rounded further; a product whose unit factor is 0 is left out.
double CalcRequirementLineCost(Calculation& calc, std::int64_t cardId, double portionWeight,
                               bool seasonal, const QDate& date,
                               const RequirementSource* source = nullptr);
double CalcRequirementLineCost(std::int64_t cardId, double portionWeight, bool seasonal,
                               const QDate& date, const RequirementSource* source = nullptr);

// One portion of a dish, taken from its card at the portion weight, at the price of the
// last delivery of each product up to the date (seasonal gross weights when the option
// is on), each line rounded to the program's decimals, with the dish's markup unless
// withoutMarkup.
double PriceByLastDelivery(Calculation& calc, std::int64_t cardId, double portionWeight,
                           const QDate& date, bool withoutMarkup);
double PriceByLastDelivery(std::int64_t cardId, double portionWeight, const QDate& date,
                           bool withoutMarkup);

// The calls without a calculation make one on the open database for themselves and show
// its report (cycles of nested cards met) through the prompt interface.

} // namespace calc
