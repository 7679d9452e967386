#pragma once

#include "db/database.h"

#include <QDate>

// The stock an automatic supplier order starts from.
namespace stock {

// Fills VREM_OS afresh with the stock at the end of the day: one row per storage, unit and
// product of the counted batches, zero and negative sums included, in base units (the sum
// times the unit's factor, rounded by RoundStock), with the unit's factor as a whole number.
void WriteStockAtDate(db::Database& database, const QDate& day);

} // namespace stock
