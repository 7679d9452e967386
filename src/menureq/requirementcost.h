#pragma once

#include "db/database.h"

#include <cstdint>

namespace menureq {

// The total cost of a working copy by its day menu's price mode (filtr), rounded to the
// program's decimals. With stock keeping on: 0 the last delivery, 1 planned product prices,
// 2 planned card prices; with it off: 0 planned product prices, 1 planned card prices; any
// other mode gives 0. The dishes are those of the day menus linked to the copy, a dish
// served at two meals counted twice; a line's eaters are the most recorded for its dish and
// type of eater in the day menu. Planned product prices carry the markup (the card's, else
// the general one) when markup is on; planned card prices never do.
double RequirementTotalCost(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId);

// The working copy at the prices of the last delivery up to the day menu's date, with the
// markup when it is on, rounded to the program's decimals.
double LastDeliveryCost(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId);

} // namespace menureq
