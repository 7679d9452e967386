#pragma once

#include <cstdint>
#include <vector>

// The prints of a plan-menu: by dishes or by products, with or without costs, grouped by meals
// or by dish categories, and its tablet grid.
namespace reports {

struct PlanMenuPrint {
    std::int64_t planMenuId = 0;
    std::vector<std::int64_t> dayIds; // empty: every day of the plan-menu
    bool byProducts = false;
    bool withCosting = false;
    bool costed = false;     // the costed form: costs and each day's total
    bool byCategory = false; // dishes grouped by dish categories instead of meals
    bool tablet = false;     // the grid of meals by days
};

void PrintPlanMenu(const PlanMenuPrint& print);

} // namespace reports
