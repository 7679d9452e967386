#pragma once

#include "db/database.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// Which stock batches count at a day, for the batch list and the stock balances: a batch counts
// from its date (an opening balance's own, 1 January 1990 without one, else its posted receipt's),
// in a store and a unit the file holds.
namespace core::stockbatches {

// The condition on a batch s and its receipt r (left joined); ?1 is the next day's start.
const QString& CountedCondition();
// The date a batch counts from, as an expression on s and r.
const QString& BatchDate();
// The next day's start, the bound that ?1 takes.
db::Value DayEnd(const QDate& day);

// How many batches of each product count at the day, keyed by product. Every batch is
// counted through the index on its product; those that do not count (a receipt not posted,
// missing or dated later, a later opening balance, a store or unit not in the file) are few,
// and each kind is found through an index of its own. stores and units are the keys of
// storages and ed_izmer, ascending.
QHash<std::int64_t, int> CountedPerProduct(db::Database& database, const QDate& day,
                                           const std::vector<std::int64_t>& stores,
                                           const std::vector<std::int64_t>& units);

} // namespace core::stockbatches
