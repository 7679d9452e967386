#pragma once

#include "db/database.h"

// What is left of every stock batch after all its posted lines, kept in the table batch_left
// so that the stock of today is read from the batches that still hold something rather than
// from the file's whole past. A batch has a row (id, ostatok) while its quantity less its
// lines in posted expenses and in posted write-offs, a missing or negative sum taking nothing
// off, is not nought (a billionth either way counts as nought), whatever the lines' dates and
// whether the batch counts. Triggers on the
// batches, the lines and their documents keep it in the transaction of every command that
// writes them.
namespace database {

// Makes the table and its triggers where the file lacks any of them, and fills the table in
// one pass; in one transaction, so that an interrupted upgrade leaves the file as it was.
void KeepBatchRemainders(db::Database& db);

// Fills the table anew from every batch. Part of the caller's transaction.
void RebuildBatchRemainders(db::Database& db);

// How many batches the table tells otherwise than the full computation from their lines.
long long BatchRemainderMismatches(db::Database& db);

} // namespace database
