#pragma once

#include "analysisrows.h"

#include <cstdint>

// The dishes of a plan-menu type served again within three consecutive planned days, the
// days taken as a cycle: after the last day the first follows.
namespace planmenu::analysis {

// Every dish of the type by name: "№ карты/№ рецептуры", "Блюдо", "id"; a repeated dish
// is marked red and bold.
AnalysisRows DishRepeatRows(db::Database& database, std::int64_t menuTypeId);

// The days the dish is served on, once per serving: "Дни подачи"; a serving with a
// neighbouring or same-day repeat is marked.
AnalysisRows ServingDayRows(db::Database& database, std::int64_t menuTypeId, std::int64_t cardId);

} // namespace planmenu::analysis
