#pragma once

#include "db/database.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// The rows of the technological card window's two lists, read without a window: the
// recipe lines (products, comments, variants and nested cards, each nested card followed by
// its own ingredients for the amount used) and the outputs by type of eaters under headings
// of their plan-menu types. Bound statements only: nothing is written into the file.
namespace editors {

struct CardListLine {
    QStringList cells;     // every column of the list, column 0 the row's own (empty) text
    std::vector<int> bold; // the columns shown bold
    bool heading = false;  // a heading of the outputs list
};

// The recipe lines of the card in order: every variant after the line it replaces; every
// nested card that is no variant followed by its products and its own nested cards (one
// level), weighed for the card's net weight of it. Comment and nested-card lines are
// listed also when the products book is empty.
std::vector<CardListLine> IngredientLines(db::Database& database, std::int64_t cardId);

// The outputs of the card for the active types of eaters, ordered by plan-menu type, type
// name and portions; each plan-menu type opens with a heading, eaters without one come
// first and without a heading.
std::vector<CardListLine> OutputLines(db::Database& database, std::int64_t cardId);

// The label of a nested card on its line: "Суп №105 (12):" (no colon on a variant line).
QString NestedCardLabel(const QString& name, const QString& number, const QString& recipeNumber,
                        bool variant);
// A list row's id: its id column read after a "0" put in front (an empty column reads 0).
std::int64_t ListRowId(const QString& idText);

} // namespace editors
