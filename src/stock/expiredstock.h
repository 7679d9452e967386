#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <vector>

// Batches whose sell-by date has passed while they still hold stock, and their write-off.
namespace stock {

struct ExpiredBatch {
    std::int64_t batchId = 0;
    double remainder = 0; // in the batch's unit, at the end of the day
};

// The counted batches of every storage whose sell-by date is before the day and whose
// remainder at the end of the day is above 0, in the order of their keys.
std::vector<ExpiredBatch> ExpiredBatches(db::Database& database, const QDate& day);

// The remainders of the counted batches, of any storage or none, whose sell-by date is
// before the day, added up: nothing when no batch of a positive quantity has expired.
std::optional<double> ExpiredTotal(db::Database& database, const QDate& day);

// The lines a write-off of expired stock takes, once something has expired: the batches of
// existing storages whose sell-by date is not after the day and whose remainder, rounded to
// 3 decimals, is above 0; remainders as computed, in the order of product names.
struct ExpiredLine {
    std::int64_t batchId = 0;
    std::int64_t productId = 0;
    double remainder = 0;
};
std::vector<ExpiredLine> ExpiredWriteOffLines(db::Database& database, const QDate& day);

// The lines of ExpiredWriteOffLines once the total of ExpiredTotal, rounded to digits, is
// above 0, else none; both read from one computation of the remainders.
std::vector<ExpiredLine> ExpiredStockToWriteOff(db::Database& database, const QDate& day,
                                                int digits);

// Writes an approved write-off of the batches dated the day, one line per batch with the
// reason "Истек срок реализации" and its remainder rounded to 3 decimals, and its sum, in one
// transaction; answers its key.
std::int64_t WriteExpiredWriteOff(db::Database& database, const std::vector<ExpiredLine>& lines,
                                  const QDate& day);

// The stock check made before stock is drawn: when expired batches hold stock that a
// write-off can take, asks whether to write them off and on Yes writes the approved
// write-off. Answers its key, or 0 when nothing was written (nothing to write is not asked
// about).
std::int64_t CalcStockBalances();

} // namespace stock
