#pragma once

#include <cstdint>

// The dishes of the planned days of a plan-menu.
namespace planmenu {

// Whether the dish may stand in the planned day: not when the day holds it already (in the
// same meal, for a plan-menu planned by meals, grouping 2), unless the only such row is the
// edited one. Warns and answers false otherwise.
bool AddDishToDay(std::int64_t dayId, std::int64_t dishId, std::int64_t mealId, int grouping,
                  std::int64_t editedRowId);

} // namespace planmenu
