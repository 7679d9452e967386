#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <unordered_map>
#include <vector>

// The stock a menu-requirement draws from, on the batch balances of the stock subsystem:
// each computed once for all the products asked, with the day, the store and the left-out
// expense document bound. Nothing is written into the file's schema.
namespace menureq {

// How a product's total in grams is rounded before it is turned into the product's unit:
// whole grams (an opened requirement, the editor's activation) or not at all (a new one).
enum class GramRounding { None, WholeGrams };

// Per product asked, its stock at the end of the day in its own unit: the remainders of its
// batches counted at the day (of one store when storeId is not 0) times each batch's unit
// factor, summed, rounded as asked, divided by the product's unit factor. The lines of the
// expense document leftOutExpense (-1 or 0 for none) are not subtracted. A product without
// a counted batch, or without a unit (or a factor of 0), has no entry.
// With wholeGrams given, the balances at whole grams are put there too, from the same reading.
std::unordered_map<std::int64_t, double>
ProductBalances(db::Database& database, const QDate& day, std::int64_t storeId,
                std::int64_t leftOutExpense, const std::vector<std::int64_t>& products,
                GramRounding rounding,
                std::unordered_map<std::int64_t, double>* wholeGrams = nullptr);

// The expense document of the day menu's approved requirement, found through the
// requirement's link to the day menu (day-menu numbers repeat every year); -1 when the day
// menu has none. The first by the requirements' keys.
std::int64_t ApprovedExpenseOfDayMenu(db::Database& database, std::int64_t dayMenuId);

// The date of a day menu; an invalid date when it is missing.
QDate DayMenuDate(db::Database& database, std::int64_t dayMenuId);

// The editor's activation: the balance of every product of the working copy at the day
// menu's date, in the store (0 all), without the day menu's approved issue, written into
// ost of all its lines (whole grams, not rounded further; 0 without stock).
void RefreshDraftBalances(db::Database& database, std::int64_t draftId, std::int64_t dayMenuId,
                          std::int64_t storeId, std::int64_t leftOutExpense);

// The balances as one JSON object of product keys, to be bound as a single value.
QString BalancesByProduct(const std::unordered_map<std::int64_t, double>& balances);

// What a working copy was just given, for the editor's activation that follows: the balances
// at whole grams of its products at the day, in the store, without the expense document, and
// whether its lines hold them already. The activation reuses them while nothing has been
// written to the file since (one copy is remembered, the latest).
void RememberDraftBalances(db::Database& database, std::int64_t draftId, const QDate& day,
                           std::int64_t storeId, std::int64_t leftOutExpense,
                           std::unordered_map<std::int64_t, double> wholeGrams, bool written);

// A stock batch as the issue draws from it.
struct IssueBatch {
    std::int64_t batchId = 0;
    std::int64_t productId = 0;
    double remainder = 0; // at the end of the day, in the batch's own unit
    double factor = 0;    // base units in one unit of the batch
};

// The batches counted at the day (of one store when storeId is not 0) of the products, in
// the order the issue draws them: by product, then by sell-by date (a batch without one
// first), then by the date it counts from, then by its key. Negative balances are listed too;
// of the batches with nothing left, which the issue passes over, where the file keeps its
// batches' remainders only the one each product draws last, which takes what the stock
// lacks. The lines of the expense document leftOutDocument (0 for none), which the issue
// is about to write anew, take nothing off.
std::vector<IssueBatch> IssueBatches(db::Database& database, const QDate& day, std::int64_t storeId,
                                     const std::vector<std::int64_t>& products,
                                     std::int64_t leftOutDocument = 0);

// The products of a working copy's lines.
std::vector<std::int64_t> DraftProducts(db::Database& database, std::int64_t draftId);

} // namespace menureq
