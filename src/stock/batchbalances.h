#pragma once

#include "db/database.h"
#include "db/ordervalue.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// What remains of the stock batches of one storage at the end of a day. A batch counts when it
// is an opening balance (its own status -1, dated by its own date, 1 January 1990 when it has
// none) or a line of a posted receipt (dated by the receipt), and its date is not after the
// day. Its remainder is its quantity less its lines in posted expenses and in posted
// write-offs dated up to the day; a missing or negative sum takes nothing off. Drafts never
// count, neither as batches nor as expenses.
namespace stock {

// Narrows the batches to one product, to one unit of it, or to one batch; and names lines
// a remainder leaves out: a stored expense or write-off line being edited (0 for none), and
// every line of one expense document, which its editor subtracts itself.
struct BatchFilter {
    std::optional<std::int64_t> productId;
    // Or to a set of products.
    std::optional<std::vector<std::int64_t>> productIds;
    std::optional<std::int64_t> unitId;
    std::optional<std::int64_t> batchId;
    // Or to a set of batches.
    std::optional<std::vector<std::int64_t>> batchIds;
    std::int64_t leaveOutExpenseLine = 0;
    std::int64_t leaveOutWriteOffLine = 0;
    std::int64_t leaveOutExpenseDocument = 0;
    // With every storage: also the batches whose storage is empty or no longer exists.
    bool withoutStorage = false;
    // Only the batches that may hold something at the day: those the file keeps with
    // something left after all their posted lines (the table batch_left), those with posted
    // lines dated after the day and those of the lines left out. Every other batch's
    // remainder is nought, but for a billionth left by lines written to three decimals, so
    // sums are those of every batch. Set through LiveOnlyWhereKept.
    bool liveOnly = false;

    static BatchFilter ofProduct(std::int64_t product, std::optional<std::int64_t> unit = {}) {
        BatchFilter f;
        f.productId = product;
        f.unitId = unit;
        return f;
    }
};

// The filter with liveOnly set where the file keeps its batches' remainders and the day is
// today or later: an earlier day, with most lines after it, reads every batch.
BatchFilter LiveOnlyWhereKept(db::Database& database, const QDate& day, BatchFilter filter);

// The condition that a batch counts at the day, over "storage AS s LEFT JOIN receipt AS r ON
// r.id=s.id_receipt", with ?1 the next day's start.
QString CountedBatchCondition();

// The products and units of the batches of the storage counted at the day, in order of
// product and unit: one lookup per group through the index on store, product and unit, not
// a pass over the batches. Batches without a product or unit make no group.
std::vector<std::pair<std::int64_t, std::int64_t>>
CountedProductUnits(db::Database& database, std::int64_t storageId, const QDate& day);

// The batches of every storage that still exists, for a filter that names its batch.
inline constexpr std::int64_t AnyStorage = 0;

// The remainders as common table expressions for a statement of the caller's: the text goes
// after WITH and ends with the expression "batch_remainder" (columns id, id_product,
// id_ed_izmer, quantity, ostatok, sell_by and dated: the batch's key, product, unit, quantity
// received, remainder, sell-by date and date), after "batch_counted", the counted batches without
// their remainders (columns id, quantity, id_product, id_ed_izmer, sell_by and dated: the batch's
// own date, or its receipt's); its values are bound before the caller's own, so that a caller's
// plain "?" placeholders follow them.
struct BatchRemaindersSql {
    QString cte;
    db::Params params;
};
BatchRemaindersSql BatchRemaindersCte(std::int64_t storageId, const QDate& day,
                                      const BatchFilter& filter = {});

struct BatchRemainder {
    std::int64_t batchId = 0;
    std::int64_t productId = 0;
    std::int64_t unitId = 0;
    double quantity = 0;  // as received
    double remainder = 0; // at the end of the day
    bool unitNamed = true;
};

// A batch with its sell-by date and its date as stored, for an order of the caller's.
struct DatedBatchRemainder : BatchRemainder {
    db::OrderValue sellBy;
    db::OrderValue dated;
};

// Whether the filter names so many products that every batch of the storage is read, in the
// order the batches are stored.
bool ReadsEveryBatch(const BatchFilter& filter);

// The counted batches of the storage at the day, in the order of their keys.
void ForEachCountedBatchRemainder(db::Database& database, std::int64_t storageId, const QDate& day,
                                  const BatchFilter& filter,
                                  const std::function<void(const BatchRemainder&)>& visit);
void ForEachCountedDatedBatchRemainder(
    db::Database& database, std::int64_t storageId, const QDate& day, const BatchFilter& filter,
    const std::function<void(const DatedBatchRemainder&)>& visit);
std::vector<BatchRemainder> CountedBatchRemainders(db::Database& database, std::int64_t storageId,
                                                   const QDate& day,
                                                   const BatchFilter& filter = {});

// What remains of each product at the end of the day: its batches' remainders in grams
// (remainder times the batch unit's factor), and in the product's own unit.
struct ProductRemainder {
    std::int64_t productId = 0;
    double grams = 0;
    double inOwnUnit = 0; // 0 when the product's unit has no factor
};
std::vector<ProductRemainder> ProductRemainders(db::Database& database, std::int64_t storageId,
                                                const QDate& day, const BatchFilter& filter = {});

} // namespace stock
