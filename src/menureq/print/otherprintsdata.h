#pragma once

#include "office/sheet.h"
#include "printframelines.h"

#include <map>

// What the editor's other prints read of the day menu.
namespace menureq::other {

struct MenuDish {
    std::int64_t meal = 0;
    QString mealName;
    std::int64_t card = 0;
    QString dishName;
    double protein = 0, fat = 0, carbohydrates = 0, calories = 0; // per 100 g
    double costPer100g = 0;
    std::map<std::int64_t, double> outputs; // per type of eater
};

// The dishes of the day menu by meal (category in a category menu) and dish, with the
// outputs of the types that eat them.
std::vector<MenuDish> LoadMenuDishes(db::Database& db, std::int64_t dayMenuId, int grouping);

// The requirement's lines the prints show: the posted ones, or the working copy's before the
// requirement was ever posted.
std::vector<PostedLine> ShownLines(db::Database& db, std::int64_t requirementId,
                                   std::int64_t draftId);

// "Должность ________ Фамилия И. О." lines from the organisation's people.
void WriteSignatureLines(db::Database& db, office::Sheet& sheet, int firstRow,
                         const std::vector<std::pair<QString, QString>>& roles);

} // namespace menureq::other
