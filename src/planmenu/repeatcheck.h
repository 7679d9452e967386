#pragma once

#include "db/database.h"

#include <cstdint>

// The soft check of a plan-menu: a dish that comes back too soon in the cycle of its days.
// The hard check (a dish only once in a day, or in a meal of a day) is AddDishToDay in
// plandishes.h; callers make it first and this one only when it passes and the repeat
// check is on.
namespace planmenu {

// The two planned days before and the two after a day, the plan-menu's days taken as a cycle
// in the order of their keys; 0 where there is none. Which value holds which day is read
// one by one by the repetition analysis, so near the ends of the cycle they follow a fixed
// rule (for the last but one day NextPlanDay1 is the first day and
// NextPlanDay2 the last; a day key below 1 gives the last two days as the next ones and the
// first two as the previous ones).
struct NeighbourDays {
    std::int64_t PrevPlanDay2 = 0;
    std::int64_t PrevPlanDay1 = 0;
    std::int64_t NextPlanDay1 = 0;
    std::int64_t NextPlanDay2 = 0;
};

NeighbourDays NeighbourPlanDays(db::Database& database, std::int64_t menuTypeId,
                                std::int64_t dayId);

// What DishDaysInPlan counts in: the plan-menu, the row being moved or replaced (0 for
// none), whether that row counts too, and whether the day itself needs two rows of the dish
// (the analysis of a saved plan-menu, where the dish's own row is one of them).
struct RepeatScope {
    std::int64_t menuTypeId = 0;
    std::int64_t planRowId = 0;
    bool countAllRows = true;
    bool twoInDay = false;
};

// Whether the dish already stands in a neighbouring day of the day, or in the day itself,
// whatever the meal.
bool DishDaysInPlan(db::Database& database, std::int64_t cardId, std::int64_t dayId,
                    const NeighbourDays& neighbours, const RepeatScope& scope);

// NeighbourPlanDays for the scope's plan-menu and the day, then DishDaysInPlan.
bool DishRepeatsNearby(db::Database& database, std::int64_t cardId, std::int64_t dayId,
                       const RepeatScope& scope);

// The question a caller asks when the dish repeats.
QString RepeatQuestion();

} // namespace planmenu
