#pragma once

#include "filledrows.h"
#include "modelayout.h"

#include "calc/calculation.h"

#include <cstdint>

// The composition of one dish as the dishes window shows it under the dish: per output of
// an active type of eater a title, the card's lines (products, variants, comments and
// nested cards, each nested card followed by its own lines one level deep, weighed for the
// amount used) with their weights, nutrients, vitamins and actual cost from the last
// deliveries, and a footer "Выход блюда, г" with the output's weight, nutrients, vitamins,
// planned cost and actual cost with and without markup. Made without a window; each row's
// kind tells what opening it opens (OpenTarget).
namespace refbooks {

// The footer's caption.
QString DishOutputCaption();

// The card's word of a name: the name up to and including its first blank, the whole name
// and one blank when it has none.
QString CardWord(const QString& name);

// The rows for the dish, in the detail columns of the dishes window; costs at the
// calculation's today. Throws db::Error when the database cannot be read.
FilledRows DishComposition(calc::Calculation& calc, const ListLayout& detail, std::int64_t dishId);

} // namespace refbooks
