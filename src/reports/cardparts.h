#pragma once

#include "calc/calculation.h"
#include "db/database.h"
#include "office/pageflow.h"
#include "office/workbook.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What the prints of technological cards share: the card's heading data, the weights a card
// is printed for, and the bold section line.
namespace reports {

struct CardHead {
    QString name;
    QString number;
    QString recipeNumber;
    QString collection;
    QString technology;
    std::int64_t categoryId = 0;
    QString categoryName;
    double protein = 0, fat = 0, carbohyd = 0, calories = 0;
    db::Value markup;
};
std::optional<CardHead> ReadCard(db::Database& database, std::int64_t cardId);
QString CardName(db::Database& database, std::int64_t cardId);
// The name a recipe line prints: its nested card's or its product's.
QString RecipeLineName(calc::Calculation& calc, db::Database& database,
                       const calc::RecipeLine& line);

struct CardWeight {
    QString label;
    double grams = 100;
};
// 100 g of the dish.
CardWeight Per100g();
// The output of each type of eaters on allowance that has one ("Дети 7-11, выход 250 г"), in
// the order of the types; empty when the dish has none.
QList<CardWeight> OutputWeights(db::Database& database, std::int64_t cardId);

// A bold line over the columns 1 to lastCol.
void Section(office::Sheet& sheet, int row, const QString& text, int lastCol);
// A text over the columns 1 to lastCol, wrapped, its row as high as the text needs.
void TextRow(office::Sheet& sheet, int row, const QString& text, int lastCol);
// Lays the cards out on paper before they are saved: every card (a category's heading with its
// first card) stays on one page, and a page takes as many whole cards as fit it, every row as
// high as its type; a card taller than a page opens each page it continues on with its name,
// and its table's head where a page cuts it.
void LayOutCards(office::Sheet& sheet, std::vector<office::KeptRows> cards);

} // namespace reports
