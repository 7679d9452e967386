#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>

// The expense of a day menu's products from the stock batches: a new draft expense document
// dated on the day menu's date, with one line per batch drawn for each active type of eater
// of the menu type, the batches of a product taken by sell-by date (a batch without one
// first), then by their own date and key. Header, lines and total are written as one whole.
namespace planmenu::analysis {

// The new document's key; throws db::Error and writes nothing when a step fails.
std::int64_t WriteDayMenuExpense(db::Database& database, std::int64_t dayMenuId,
                                 std::int64_t menuTypeId, const QDate& date);

} // namespace planmenu::analysis
