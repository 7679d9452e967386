#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What the list view of the plan-menu window shows: the planned days of a menu and the
// dishes of one day, with or without the outputs of the menu's active types of eaters.
namespace planmenu {

// One column of a list: its header, the field it shows, the share of the list's width it
// takes (width / divisor, at least minWidth twips; 0 and 0 hide it) and how it sorts.
struct PlanListColumn {
    QString caption;
    QString field;
    int divisor = 0;
    int minWidth = 0;
    int sortKind = 0; // 0 text, 1 number
};

struct PlanList {
    std::vector<PlanListColumn> columns;
    // Cells of each row from column 0 (the sort key, empty) to the last (the key).
    std::vector<QStringList> rows;
};

// The planned days of the menu, by their keys: "День" and the hidden day key.
PlanList PlanDaysList(db::Database& database, std::int64_t menuTypeId);

// The grouping of the menu (type_menu.status), 0 when it has none.
int MenuGrouping(db::Database& database, std::int64_t menuTypeId);

// Whether the dish list shows outputs (INF.Galka ticked).
bool DishListShowsOutputs(db::Database& database);

// The dishes of the day grouped by meal (or dish category), in the order the dishes were
// placed: meal or category, dish, recipe number, then the card and the row keys hidden.
PlanList DayDishes(db::Database& database, std::int64_t menuTypeId, std::int64_t dayId);

// The same with one output column per active type of eaters of the menu, titled by its
// short name with "." as "_"; a dish without an output for a type shows a blank there.
PlanList DayDishesByOutputs(db::Database& database, std::int64_t menuTypeId, std::int64_t dayId);

} // namespace planmenu
