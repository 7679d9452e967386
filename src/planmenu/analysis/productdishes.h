#pragma once

#include "analysisrows.h"
#include "planproducts.h"

// The products of a plan-menu and the dishes that use one of them, day by day.
namespace planmenu::analysis {

// One row per product (by name; two products of one name are two rows): "Продукт", "id".
AnalysisRows PlanProductRows(const std::vector<PlanProductUse>& uses);

// The uses of the product: "День", the planned dish, the nested card it is used through
// (" " for none), then the day, the planned dish and the card holding it as ids. The
// product's row in products is marked red and bold, every other row plain.
AnalysisRows ProductDishRows(db::Database& database, const std::vector<PlanProductUse>& uses,
                             std::int64_t productId);
void MarkChosenProduct(AnalysisRows& products, std::int64_t productId);

// The product id of a row of PlanProductRows.
std::int64_t ProductIdOfRow(const AnalysisRow& row);

} // namespace planmenu::analysis
