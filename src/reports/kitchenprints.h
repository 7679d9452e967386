#pragma once

#include "core/printregistry.h"

#include <QDate>

#include <cstdint>
#include <vector>

// The kitchen's other prints, each with its own template and the shared finish.
namespace reports {

// The remainders of a storage at the end of a day: per product and unit the quantity and its
// value (each batch's remainder at its own price), and the total.
void PrintStockRemainders(std::int64_t storageId, const QDate& day);

struct ProductUnit {
    std::int64_t productId = 0;
    std::int64_t unitId = 0;
};
// Per product and unit: the balance at the start, each posted receipt, expense and write-off
// with its document, the running balance and the balance at the end of the period.
void PrintGoodsMovementJournal(std::int64_t storageId, const std::vector<ProductUnit>& products,
                               const QDate& from, const QDate& to);

// The food norms of one type of eaters (0: of every type), by product groups with the
// group's total "Норма по группе продуктов, г".
void PrintFoodNorms(std::int64_t eaterTypeId);

// The vitamin journal's rows as the list shows them.
void PrintVitaminJournal(const core::PrintArgs& listArgs);

// The day menu: per meal, or per dish category for a menu type formed by categories, each dish
// with its output and portions per type of eaters.
void PrintDayMenu(std::int64_t dayMenuId);

// The composition per 100 g of the dishes, by category, with the card vitamins.
void PrintDishComposition(const std::vector<std::int64_t>& cardIds);

} // namespace reports
