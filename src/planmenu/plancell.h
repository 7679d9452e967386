#pragma once

#include <cstdint>

namespace planmenu {

// What a cell of the tablet stands for: a dish (all four set), a meal of a day (meal and
// day), a day (day alone) or nothing. The remembered dish of the move, the paste and the
// dish picker has the same parts.
struct PlanCell {
    std::int64_t cardId = 0;
    std::int64_t mealId = 0;
    std::int64_t dayId = 0;
    std::int64_t rowId = 0;

    bool isEmpty() const { return cardId == 0 && mealId == 0 && dayId == 0; }
    bool operator==(const PlanCell&) const = default;
};

// How the menu in work groups its dishes (type_menu.status).
inline constexpr int GroupedByCategories = 1;
inline constexpr int GroupedByMeals = 2;

} // namespace planmenu
