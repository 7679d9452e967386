#pragma once

#include "analysisrows.h"
#include "planproducts.h"

#include <cstdint>

// The plan-menu against the food norms of its types of eater: what the analysed days plan
// per product, the norm rows with the average plan per day, and the lists of the norms
// analysis window (over the period, and day by day). Everything is held by the caller; the
// database is only read.
namespace planmenu::analysis {

// One food-norm row of an active type of eater of the plan-menu type.
struct NormFulfilment {
    std::int64_t eaterTypeId = 0;
    QString eaterShortName; // tt
    std::int64_t productId = 0;
    QString productName; // pp
    double plan = 0;     // average grams per day
    double norm = 0;
    double percent = 0;   // otkl
    double deviation = 0; // otklRazn
    QString groupName;    // gname
};

// The plan of one product on one day for one type of eater.
struct DayPlan {
    std::int64_t dayId = 0;
    std::int64_t eaterTypeId = 0;
    std::int64_t productId = 0;
    QString dayName;
    QString eaterShortName;
    QString productName;
    double plan = 0; // grams, the day's lines summed
};

struct NormsAnalysis {
    std::int64_t menuTypeId = 0;
    std::vector<DayPlan> dayPlans; // the lines summed per day, type of eater and product
    std::vector<NormFulfilment> norms;
    int days = 0; // the divisor of the averages
};

NormsAnalysis BuildNormsAnalysis(db::Database& database, std::int64_t menuTypeId);

// The list over the period: the planned products without a norm, then each type of eater's
// norm groups with their products and totals.
AnalysisRows NormListRows(db::Database& database, const NormsAnalysis& analysis);

// The list by day, for one day or (dayId -1) every analysed day.
AnalysisRows NormsByDayRows(db::Database& database, const NormsAnalysis& analysis,
                            std::int64_t dayId);

} // namespace planmenu::analysis
