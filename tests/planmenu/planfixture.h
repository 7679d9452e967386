#pragma once

#include "bookfixture.h"

#include <vector>

// A plan-menu of the program's own schema: a type of menu with its planned days, meals
// and the dishes placed in them.
class PlanTest : public BookTest {
protected:
    // A type of menu planned by meals (status 2) or by dish categories (status 1).
    std::int64_t planMenu(const QString& name, int status = 2);
    // Days "День 1" … "День <count>" of the menu, in the order of their keys.
    std::vector<std::int64_t> planDays(std::int64_t menu, int count);
    std::int64_t meal(const QString& name);
    // A dish placed in a day and a meal (and dish category).
    std::int64_t place(std::int64_t day, std::int64_t card, std::int64_t meal,
                       std::int64_t category = 0);
    // The dishes of a day as "card:meal" in the order of their keys.
    QStringList dishesOf(std::int64_t day);
};
