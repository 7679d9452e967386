#pragma once

#include "fieldlayout.h"

#include "core/listmodel.h"

#include <QString>

#include <vector>

// The tables the technological card window and the product window are built from: their
// general fields, their composition entries and the columns of the card's two lists.
namespace editors {

// The card's 13 general fields; the planned cost's caption ends with the main currency.
FieldLayout CardFieldTable(const QString& currency);
// The product's 10 general fields; the planned price's caption names the main currency.
FieldLayout ProductFieldTable(const QString& currency);

// The composition entries: protein, fat, carbohydrates, energy, then one per vitamin
// (its short name as caption, "$" and the short name as column). Protein, fat and
// carbohydrates are required; every entry is a decimal number.
FieldLayout CompositionTable(const std::vector<QString>& vitaminShortNames);
// The short names of the vitamins a card shows (those marked for cards) or a product shows
// (all), in the order every composition list of the program uses.
std::vector<QString> CompositionVitamins(bool allVitamins);
// Whether a composition entry's column names a vitamin, and that vitamin's short name.
inline bool IsVitaminEntry(const QString& column) {
    return column.startsWith(QLatin1Char('$'));
}
inline QString VitaminOfEntry(const QString& column) {
    return column.mid(1);
}

// The short name of the main currency, empty when none is marked main.
QString MainCurrencyShortName();

// A column of one of the card's lists: its header and how the window sizes it.
struct CardListColumn {
    core::ListColumn header;
    int widthDivisor = 0;
    int minimumWidth = 0; // twips
};
// The ingredient list: its own text, the line's kind, the ingredient, gross and net weight,
// and the product's (or nested card's) id and the line's id, hidden.
const std::vector<CardListColumn>& IngredientColumns();
// The outputs list: its own text, the type of eaters, the portions, and the output's id,
// hidden.
const std::vector<CardListColumn>& OutputColumns();
std::vector<core::ListColumn> HeadersOf(const std::vector<CardListColumn>& columns);

// The column of each list that holds a row's id.
constexpr int IngredientIdColumn = 6;
constexpr int IngredientProductColumn = 5;
constexpr int OutputIdColumn = 3;

} // namespace editors
