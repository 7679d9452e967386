#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <vector>

// The one supplier order an automatic order run writes.
namespace stock {

// A set-up handled in the run: its type of menu and the first plan day chosen for it.
struct OrderedDays {
    std::int64_t menuTypeId = 0;
    std::int64_t firstDayId = 0;
};

// The unit price of an order line: the latest batch of the product (by its own date, then its
// sell-by date), converted from the batch's unit to the line's by their factors; when that
// gives nothing or 0, the planned price; 0 when there is neither.
double OrderLinePrice(db::Database& database, std::int64_t productId, std::int64_t unitId);

// Writes the shortages of VREM_TAB as one approved order dated the day, in one transaction:
// the head with the next number, one line per product, unit and storage with the summed
// quantity rounded by the product's rule (a line without a storage goes to the lowest one),
// the head's sum from its lines, and a ZAKAZ row per handled set-up. Answers the order's key,
// or 0 when nothing is short, and then writes nothing.
std::int64_t WriteSupplierOrder(db::Database& database, const std::vector<OrderedDays>& days,
                                const QDate& day);

} // namespace stock
