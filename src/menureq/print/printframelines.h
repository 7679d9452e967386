#pragma once

#include "db/database.h"
#include "office/sheet.h"

#include <QDate>

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// What the menu-requirement prints read of a day menu and its posted requirement, and the one
// rule by which every posted line finds the single cell it is printed in.
namespace menureq {

// One line of a posted requirement: a product of a dish for a type of eater at a meal.
struct PostedLine {
    std::int64_t idmp = 0;
    std::int64_t product = 0;
    std::int64_t card = 0;
    std::int64_t meal = 0;
    std::int64_t type = 0;
    double output = 0;
    double kol = 0;   // gross grams of one portion
    double kolN = 0;  // net grams of one portion
    double kolv = 0;  // gross quantity for all eaters, in the product's unit
    double kolNv = 0; // net quantity for all eaters
    double portion(bool brutto) const { return brutto ? kol : kolN; }
    double all(bool brutto) const { return brutto ? kolv : kolNv; }
};
// In the order of entry.
std::vector<PostedLine> LoadPostedLines(db::Database& db, std::int64_t requirementId);

struct EaterTypeRow {
    std::int64_t id = 0;
    QString shortName;
    bool staff = false; // pes -1
};
// The types with some eaters in the day menu, in id order.
std::vector<EaterTypeRow> DayMenuEaterTypes(db::Database& db, std::int64_t dayMenuId);

struct ProductRow {
    std::int64_t id = 0;
    QString name;
    QString unit;
    QString code;
};
// The products of the requirement that have a unit, by trimmed name or by trimmed code.
std::vector<ProductRow> RequirementProducts(db::Database& db, std::int64_t requirementId,
                                            bool byCode);

// The greatest number of eaters of a type on the dish's lines of the day menu (at the meal,
// when given); nullopt when the dish has no such line.
std::optional<double> MaxPortions(db::Database& db, std::int64_t dayMenuId, std::int64_t typeId,
                                  std::int64_t cardId, std::optional<std::int64_t> mealId);
// The eaters of every type on the dish's lines (at the meal, when given).
std::optional<double> SumPortions(db::Database& db, std::int64_t dayMenuId, std::int64_t cardId,
                                  std::optional<std::int64_t> mealId);

// A place a print shows a dish for a type of eater: a row or a column of its table.
struct DishSlot {
    std::int64_t card = 0;
    std::int64_t type = 0;
    std::int64_t meal = 0;        // the meal, or the category in a category menu
    std::optional<double> output; // when the place stands for one output
};
// A dish column of the cook's copy and of the form ОКУД: one dish for one type of eater under
// its group, or (cook's copy) the subtotal of a dish over its types.
struct DishColumn {
    std::int64_t group = 0; // the meal, or the category in a category menu
    QString groupName;
    std::int64_t card = 0;
    QString dishName;
    std::int64_t type = 0;
    QString typeName;
    double output = 0;
    std::optional<double> portions; // the eaters of the type, where the print shows them
    bool fromRequirement = false;   // read from the posted lines: the column is of one output
    bool subtotal = false;

    // From the first seven fields of a row: group, its name, card, dish name, type, its short
    // name, output.
    static DishColumn fromRow(const db::Row& r, bool fromRequirement) {
        return {r.at(0).toInt64(),  r.at(1).toString(),
                r.at(2).toInt64(),  r.at(3).toString(),
                r.at(4).toInt64(),  r.at(5).toString(),
                r.at(6).toDouble(), std::nullopt,
                fromRequirement,    false};
    }
    // The place the posted lines are assigned to.
    DishSlot slot() const {
        return {card, type, group, fromRequirement ? std::optional(output) : std::nullopt};
    }
};

// The dish columns of a posted requirement: one per meal, dish, type of eater and output among
// its lines that pass `filter` (a condition on the line m and its type of eater t, with its
// bound values), in the order `order`; a column of one output each.
std::vector<DishColumn> RequirementDishColumns(db::Database& db, std::int64_t requirementId,
                                               const QString& filter,
                                               const std::vector<db::Value>& values,
                                               const QString& order);

// For each line, the index of the one slot it is printed in, or -1 when none shows its dish.
// A line goes to the dishSlots of its dish and type (and meal, when byMeal); among them to those
// of its output when any is; where several remain, the lines of one product take them in
// order of entry, one each, the rest the last.
std::vector<int> AssignLinesToSlots(const std::vector<DishSlot>& dishSlots,
                                    const std::vector<PostedLine>& lines, bool byMeal);

// The sum per slot and product of the lines assigned: what a cell shows.
struct CellSum {
    double portion = 0;
    double all = 0;
    bool any = false;
};

// The sums of the lines, each in the cell (row, column) that cellOf gives for the slot it was
// assigned to; a line without a slot or a cell is left out.
using CellSums = std::map<std::pair<int, int>, CellSum>;
CellSums SumLinesIntoCells(
    const std::vector<PostedLine>& lines, const std::vector<int>& assigned, bool brutto,
    const std::function<std::optional<std::pair<int, int>>(const PostedLine&, int slot)>& cellOf);

// A product's quantities in its pair of rows: one portion in the first row, all portions in the
// second (bold, the size secondKey names); with one row per product only the quantity for all
// portions, bold, in the size of "Schrif1".
void WritePairQuantities(office::Sheet& sheet, const CellSums& sums, bool onePortion,
                         const QString& secondKey, std::optional<double> secondDefault);

// The planned daily cost of one eater of the type: the latest fixed cost dated on or before the
// day, 0 when there is none.
double PlannedCostPerEater(db::Database& db, std::int64_t typeId, const QDate& day);

} // namespace menureq
