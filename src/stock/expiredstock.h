#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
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

// Writes a draft write-off of the batches dated the day, one line per batch with the reason
// "Истек срок реализации", and its sum, in one transaction; answers its key.
std::int64_t WriteExpiredWriteOff(db::Database& database, const std::vector<ExpiredBatch>& batches,
                                  const QDate& day);

// The stock check made before a menu-requirement is built: when expired batches hold stock,
// asks whether to write them off and on Yes writes the write-off. Answers its key, or 0 when
// nothing was written.
std::int64_t CalcStockBalances();

} // namespace stock
