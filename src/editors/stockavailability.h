#pragma once

#include "saverun.h"

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <optional>

namespace editors {

// Lines a batch's balance leaves out: the stored expense or write-off line being edited
// (0 for a new line or a copy, whose source line stays), and every line of one expense
// document, which the caller subtracts itself.
struct BalanceExclusions {
    std::int64_t expenseLine = 0;
    std::int64_t writeOffLine = 0;
    std::int64_t expenseDocument = 0;
};

// The balance of one batch at the end of a day, nothing when the batch does not count then:
// its store is gone, or it is neither an opening balance dated on or before the day (1
// January 1990 when it has no date) nor a line of a posted receipt of such a date. The
// balance is its quantity less its lines in posted expenses and posted write-offs dated up
// to the day, a missing or negative sum taking nothing off.
std::optional<double> BatchBalanceAt(db::Database& database, std::int64_t batchId, const QDate& day,
                                     const BalanceExclusions& leaveOut = {});

// What a line of an expense document (mode 22) or of a write-off (mode 25) may still draw
// from its batch at the document's date: the balance without the edited line, for an expense
// less the other lines of the same document on the batch, each line counted once. Nothing
// when the batch does not count at that date.
std::optional<double> AvailableForLine(db::Database& database, int mode, std::int64_t batchId,
                                       const QDate& day, std::int64_t editedLine,
                                       std::int64_t documentId);

// The stock check of an expense or write-off line: "no such product" when the batch does
// not count at the document's date, a question (No the default) when the typed quantity
// is more than is available.
Step CheckStockAvailability(SaveRun& run);

} // namespace editors
