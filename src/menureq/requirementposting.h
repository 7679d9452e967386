#pragma once

#include "db/database.h"

#include <cstdint>

namespace menureq {

// What one posting of a working copy is to do.
struct PostingRequest {
    std::int64_t dayMenuId = 0;
    std::int64_t draftId = 0;
    // The saved requirement (IDM); 0, or one the existence test does not find, adds a new
    // header. On return it holds the header written.
    std::int64_t requirementId = 0;
    double cost = 0;
    bool approve = false;       // newStatus -1, else a draft
    bool updateDayMenu = false; // the day menu's status follows its requirements
    bool keepStatuses = false;  // no status is written anywhere
    std::int64_t storeId = 0;   // the editor's store, 0 all; a negative one stores 0
};

// Writes the working copy into the saved tables (MENUTR, MENUTM, MENUTR_POINT) and settles
// the statuses around it: approving turns the day menu's other requirements and their
// expense documents into drafts; saving a draft returns its own expense document to draft;
// the day menu follows when asked, staying approved while another approved requirement
// (with stock keeping on: one whose expense document is approved) keeps it. Every working
// line becomes a saved line of its own, in the order the lines were added; a line's meal is
// kept only in a day menu grouped by meals. One transaction: a failure throws and leaves
// the file as it was.
void PostRequirement(db::Database& database, PostingRequest& request);

// The cost as the editor's sum box holds it: every "," read as ".", the leading number, 0
// when the text begins with none.
double CostFromText(const QString& text);

} // namespace menureq
