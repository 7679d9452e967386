#pragma once

#include "db/database.h"

#include <cstdint>

// The planned days of a type of menu: the days a plan-menu is made of.
namespace planmenu {

// Writes the days "День 1" to "День <count>" of the type of menu in one transaction.
void WritePlanDays(db::Database& database, std::int64_t menuTypeId, int count);

// Gives a type of menu that has no planned days yet its days: dayCount of them, or when
// dayCount is 0 as many as the user types (10 offered); an answer that reads as no days
// is warned about and nothing is made. Answers whether days were made (PlanDaysCreated).
// Days are always made for an existing type: the caller does not call it without one.
bool CreatePlanDays(std::int64_t menuTypeId, int dayCount);

// The planned day `steps` places after the day, walking the plan-menu's days by their keys
// without going round its cycle; 0 when there is none. A step count of 0 gives the day only
// when it is the plan-menu's first, as the walk stops at the first row then.
std::int64_t PlanDayAfter(db::Database& database, std::int64_t dayId, std::int64_t steps,
                          std::int64_t menuTypeId);

// Appends the dishes of a planned day to another day, in one transaction, keeping each
// dish's meal only when keepMeals is set (a plan-menu by meals); the target's own dishes stay.
// Answers the number of dishes copied.
int CopyPlanDay(db::Database& database, std::int64_t sourceDayId, std::int64_t targetDayId,
                bool keepMeals);

} // namespace planmenu
