#pragma once

#include "db/database.h"

#include <cstdint>

// Moving a meal or a planned day up or down: the two records exchange their contents, so
// that the selected content takes its neighbour's place.
namespace refbooks {

// The meals exchange names and times, and every plan-menu, menu-requirement (posted and
// working copy) and day-menu line of either meal is pointed at the other, in one transaction.
void SwapMeals(db::Database& database, std::int64_t first, std::int64_t second);

// The planned days exchange their names only: each keeps its dishes.
void SwapPlanDayNames(db::Database& database, std::int64_t first, std::int64_t second);

} // namespace refbooks
