#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace calc {

// What the quantity and price calculations need of a product and its unit.
struct ProductInfo {
    QString name;
    db::Value ruleOkr;
    db::Value plannedPrice;           // plpris per unit, may be empty
    std::optional<double> unitFactor; // koef: grams in one unit; empty without a unit
    QString unitName;
};

using ProductInfoMap = std::unordered_map<std::int64_t, ProductInfo>;

// Reads into the map the products of a set made by IdSet that exist (every product without a
// set); the ids travel as one bound value, however many they are.
void ReadProductInfoInto(db::Database& database, const std::optional<db::Value>& idSet,
                         ProductInfoMap& into);

// The planned price per gram, or nothing when it cannot be formed (no unit, no factor or a
// factor of 0). An empty planned price counts 0 when emptyPriceAsZero, else gives nothing.
std::optional<double> PlannedPricePerGram(const ProductInfo& product, bool emptyPriceAsZero);

} // namespace calc
