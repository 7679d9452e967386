#pragma once

#include <cstdint>

namespace calc {

class Calculation;

// Which dishes of a plan-menu a menu cost covers.
enum class MenuScope {
    MenuType = 1, // every dish of every planned day of a menu type
    Day = 2,      // every dish of a planned day
    Group = 3,    // the dishes of one meal, or one dish category, of a planned day
    Dish = 4,     // one dish within a meal or category of a planned day
};

// One portion of every dish in scope for a type of eater, priced twice.
struct MenuCost {
    double lastDelivery = 0; // at the last delivery up to today
    double planned = 0;      // at planned prices
};

// Prices the dishes in scope that have an output for the type of eater, nested cards
// expanded, with the dish's markup unless withoutMarkup (callers set it when markup is
// off) and seasonal gross weights when the option is on. id is a menu type for
// MenuScope::MenuType, else a planned day. groupId is a meal or a dish category, as the
// menu type of the day groups its plan-menu. Without seasonal losses a product without a
// planned price per gram (no unit, or a factor of 0) adds to neither cost; with them it
// adds its last-delivery cost. A loop of nested cards is noted in the calculation's
// report and the line that closes it left out. An analysis that prices many days and
// types of eaters passes one calculation to every call.
MenuCost CalcMenuCost(Calculation& calc, std::int64_t id, std::int64_t eaterTypeId, MenuScope scope,
                      std::int64_t groupId, bool withoutMarkup, std::int64_t cardId = 0);
// The same on a calculation of its own, whose report is shown; nothing without an open
// database.
MenuCost CalcMenuCost(std::int64_t id, std::int64_t eaterTypeId, MenuScope scope,
                      std::int64_t groupId, bool withoutMarkup, std::int64_t cardId = 0);

} // namespace calc
