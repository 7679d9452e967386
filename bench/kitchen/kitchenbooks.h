#pragma once

#include "kitchen.h"

namespace benchkitchen {

// Writes the kitchen's remaining books and journals into a kitchen whose products, cards,
// stock and day menus are written: users, currencies, rooms and their equipment, the meals'
// shares of the day's energy, the fixed planned costs, the vitamin journal, the orders, the
// write-offs and the returns, dated across the kitchen's years from first to today. (The
// frying-fat books are left out: the program makes no tables for them.) Its dice are its own, so
// what was written before stays as the seed made it; a write-off takes the end of a batch that its
// last expense line took, so that every batch is still drawn exactly whole.
void FillOtherBooks(db::Database& database, const KitchenSize& size, const QDate& first,
                    const QDate& today);

} // namespace benchkitchen
