#pragma once

#include "db/database.h"

#include <cstdint>

// The issue of a menu-requirement's products from stock batches into its expense document
// (the editor's "ВыполнитьРасход"), without a window: the editor shows the document after.
namespace menureq {

struct IssueRequest {
    std::int64_t dayMenuId = 0;
    std::int64_t draftId = 0;
    // The saved requirement; 0 when it was never posted. On return, the one posted.
    std::int64_t requirementId = 0;
    std::int64_t storeId = 0; // the batches of one store, 0 all
    double cost = 0;          // posted with the requirement
    bool silent = false;      // no shortage question; an existing document becomes approved
    bool fromSharedIds = false;
    bool keepStatuses = false; // no status is written, the posted one stays
};

struct IssueResult {
    bool done = false; // false when the user declined the shortage question
    std::int64_t expenseDocument = 0;
};

// Unless silent, asks "В меню-требовании используются продукты, которых либо нет на складе,
// либо нет необходимого количества. Выполнить расход?" when some product's balance is short of
// its need; any answer but Yes changes nothing. Otherwise, in one transaction: the working
// copy's expense document (a new draft one dated at the day menu when it has none) gets its
// lines anew: for every type of eater with eaters (by id) and every product (by id), the need
// in base units is drawn from the product's batches in issue order; what the batches lack is
// issued from the product's last batch (added to the line this issue wrote on it, or a line
// of its own). Line quantities are in the batch's unit, half to even to the product's digits;
// a batch whose unit factor is 0 is passed over. The document's sum is recomputed and the
// working copy posted (the day menu follows only with stock keeping off). A failure throws and
// leaves the file as it was.
IssueResult PerformIssue(db::Database& database, IssueRequest& request);

// The decimals of a product's quantities in the issue: its rule less one, else the setting
// "tochOkrugl" (3 when unset).
int IssueDigits(const db::Value& ruleOkr);

} // namespace menureq
