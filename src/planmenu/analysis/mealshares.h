#pragma once

#include "analysisrows.h"

#include <cstdint>

// The shares of the day's energy, or of one nutrient, that each meal of a plan-menu gives,
// against the shares the distribution over meals prescribes: over the analysed period and
// day by day, per type of eater. It only reads the database.
namespace planmenu::analysis {

enum class ShareFactor { Calories = 0, Protein = 1, Fat = 2, Carbohyd = 3 };

struct MealShares {
    AnalysisRows period; // "Прием пищи", "План, %", "Норма, %"
    AnalysisRows byDay;
};

MealShares FillMealShares(db::Database& database, std::int64_t menuTypeId, ShareFactor factor);

} // namespace planmenu::analysis
