#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The products of the dishes planned for a plan-menu type, nested cards expanded to any
// depth; a card that contains itself, directly or through others, is expanded once along
// each path.
namespace planmenu::analysis {

// The net grams of one product line of a planned dish, for one portion of a type of eater.
struct PlanProductLine {
    std::int64_t eaterTypeId = 0;
    std::int64_t productId = 0;
    QString productName;
    double plano = 0; // rounded by the product's rule
    QString dayName;
    QString eaterShortName;
    std::int64_t mealId = 0;
    QString menuTypeName;
    std::int64_t dayId = 0;
};

// The lines of the dishes planned on the days (all days of the menu type when none are
// given) for every active type of eater of the menu type (or only onlyEaterTypeId), each
// dish's recipe read once, handed one by one to the visitor as they are made, none kept: an
// analysis that only sums them needs no room for hundreds of thousands.
using PlanProductVisitor = std::function<void(const PlanProductLine&)>;
void VisitPlanProducts(db::Database& database, std::int64_t menuTypeId,
                       const std::vector<std::int64_t>& dayIds, const PlanProductVisitor& visit,
                       std::int64_t onlyEaterTypeId = 0);

// Which product a planned dish uses on a day: directly (nestedVia 0) or through the nested
// card cardId of the planned dish nestedVia. Each product is listed once per day and dish.
struct PlanProductUse {
    std::int64_t productId = 0;
    QString productName;
    std::int64_t dayId = 0;
    std::int64_t cardId = 0;
    std::int64_t nestedVia = 0;
};

std::vector<PlanProductUse> PlanProductUses(db::Database& database, std::int64_t menuTypeId);

} // namespace planmenu::analysis
