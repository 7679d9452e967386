#pragma once

#include "plancell.h"

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The tablet of a plan-menu: its days side by side, its meals one below the other, each
// day's dishes of a meal with their outputs for one type of eaters. Built without a window,
// so that the grid only shows it.
namespace planmenu {

enum class TabletRowKind { Header, MealHeader, Dish, Separator, Volume, Energy, Trailing };

struct TabletLayout {
    int rowCount = 1;
    int columnCount = 1;
    std::vector<int> rowHeights;   // twips; 0 hides a row
    std::vector<int> columnWidths; // twips; -1 for a dish column (the layout sizes those)
    std::vector<TabletRowKind> rowKinds;
    // Cell texts, row after row.
    std::vector<QString> texts;
    // The three cell maps: the day of each column; the meal of a meal header (dish column)
    // and of the volume and energy rows (both columns); the dish key "card*meal*day*row" of
    // both columns of a dish row.
    std::vector<std::int64_t> columnDayIds;
    std::vector<std::int64_t> cellMealIds;
    std::vector<QString> cellDishKeys;
    // The cells written in red: a volume or energy share out of its limits, with the names of
    // its day and its meal.
    std::vector<bool> redTexts;
    // Where each dish row stands (its dish column), by plan_menu key.
    std::vector<std::pair<std::int64_t, std::pair<int, int>>> dishCells;

    QString text(int row, int column) const;
    bool isRed(int row, int column) const;
    std::int64_t dayOf(int column) const;
    std::int64_t mealAt(int row, int column) const;
    QString dishKeyAt(int row, int column) const;
    // The dish column and row of the plan_menu row, when the tablet shows it.
    std::optional<std::pair<int, int>> cellOfRow(std::int64_t planRowId) const;

    // What a cell stands for: a dish cell gives all four; a meal header, volume or energy
    // cell the day and the meal; an empty dish slot the day and the meal of the nearest row
    // above that carries one in that column; a day name only the day; column 0 nothing.
    PlanCell cellAt(int row, int column) const;
};

// The dish as the tablet writes it: name, " - ", number and " (recipe number)" when there
// is one.
QString TabletDishText(const QString& name, const QString& number, const QString& recipeNumber);

// Builds the tablet of the menu for the type of eaters (0: no outputs).
TabletLayout BuildTablet(db::Database& database, std::int64_t menuTypeId, std::int64_t eaterTypeId);

} // namespace planmenu
