#pragma once

#include "analysisrows.h"

#include <cstdint>

// The analysis table of the plan-menu editor: the dish, meal and day of the chosen tablet
// cell, the daily average of the plan-menu and the norm of the type of eater, in five rows
// with nutrients, energy shares, vitamins and costs. It only reads the database.
namespace planmenu::analysis {

struct CellAnalysisOptions {
    std::int64_t menuTypeId = 0;
    std::int64_t eaterTypeId = 0;
    std::int64_t cardId = 0; // of the chosen cell; 0 for none
    std::int64_t mealId = 0;
    std::int64_t dayId = 0;
    bool withCosts = false;
    bool withVitamins = false;
};

struct CellAnalysis {
    std::vector<AnalysisColumn> columns;
    std::vector<QString> keys; // per column
    AnalysisRows rows; // "блюда", "приема пищи", "дня", "меню …", "норм …"
};

CellAnalysis BuildCellAnalysis(db::Database& database, const CellAnalysisOptions& options);

// The planned cost per person of the type of eater on the day: the latest row dated up to
// it, of two on that date the one stored last; 0 without one.
double PlannedCostPerPerson(db::Database& database, std::int64_t eaterTypeId, const QDate& day);

} // namespace planmenu::analysis
