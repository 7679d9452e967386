#pragma once

#include "menureq/print/requirementcost.h"

#include "db/database.h"

#include <cstdint>

namespace menureq {

// The total cost of a working copy by its day menu's price mode (filtr), rounded to the
// program's decimals. With stock keeping on: 0 the last delivery, 1 planned product prices,
// 2 planned card prices; with it off: 0 planned product prices, 1 planned card prices; any
// other mode gives 0. The last delivery is СтоимостьЧерновикаМТ of the prints, priced in the
// store chosen (0: every store). Planned prices walk the dishes of the day menus linked to
// the copy, a dish served at two meals counted twice; a line's eaters are the most recorded
// for its dish and type of eater in the day menu. The last delivery and planned product
// prices carry one markup rule when markup is on: the card's, else (none or 0) the general
// one; planned card prices never carry one.
// A failure of the last-delivery pricing counts 0 in the editor's total, which shows no
// message; a posting has it thrown, so that it never writes a cost it could not compute.
// Last-delivery prices come from the memo when one is given.
enum class PricingFailure { CountsZero, Throws };
double RequirementTotalCost(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                            std::int64_t storeId = 0,
                            PricingFailure onFailure = PricingFailure::CountsZero,
                            print::LastDeliveryPriceMemo* memo = nullptr);

} // namespace menureq
