#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>

namespace planmenu {

// The tip over a dish of the tablet: "Ингредиенты:" and one line per product and per nested
// card of the dish (one level), with its weight for the portion of the type of eaters (the
// recipe's net weight without one), and the number of lines the tip's height counts.
struct IngredientTip {
    QString text;
    int lines = 1;
};

IngredientTip BuildIngredientTip(db::Database& database, std::int64_t cardId,
                                 std::int64_t eaterTypeId);

// The lines a tip line takes: one up to 27 characters, otherwise its length / 27 rounded,
// plus one.
int TipLineCount(const QString& line);

// Height of a tip of that many lines, in twips.
inline int TipHeightTwips(int lines) {
    return 275 * lines;
}

} // namespace planmenu
