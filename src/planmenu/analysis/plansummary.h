#pragma once

#include "analysisrows.h"

#include <cstdint>

// The summary of a plan-menu per type of eater: nutrients, energy, vitamins, cost and weight
// of one portion of every planned dish in scope against the physiological norms. One
// builder serves the plan-menu editor and the list of planned days; their differences come
// in as options. It only reads the database.
namespace planmenu::analysis {

enum class SummaryScope { WholePlan = 1, Day = 2, Meal = 3 };

struct PlanSummaryOptions {
    std::int64_t menuTypeId = 0;
    std::int64_t dayId = 0; // the day chosen in the list of days
    QString groupName;      // the meal or dish category of the dish chosen in the day
    SummaryScope scope = SummaryScope::WholePlan;
    bool listsEmpty = false; // the list of days or of the day's dishes has no rows
    bool withCosts = false;
    bool withVitamins = true;
};

struct PlanSummary {
    bool showPanel = true; // false: the tab strip and its frame are hidden
    QString dayCaption;    // the captions of the second and third tab
    QString groupCaption;
    std::vector<AnalysisColumn> columns; // "", "Показатель", then the types of eater
    std::vector<QString> keys;           // one per row
    AnalysisRows rows;
    std::vector<int> minWidths;
    bool costComputed = false; // costs were written: "Стоимость посчитана"
};

PlanSummary BuildPlanSummary(db::Database& database, const PlanSummaryOptions& options);

// The widths of the summary's columns for a list of the width, in twips.
std::vector<int> PlanSummaryWidths(const PlanSummary& summary, int listWidth);

} // namespace planmenu::analysis
