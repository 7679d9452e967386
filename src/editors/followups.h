#pragma once

#include "saverun.h"

#include <cstdint>
#include <optional>

namespace editors {

// What the closing hands back to the window that opened the editor: the saved row and the
// master entries to position on.
struct HandBack {
    std::optional<std::int64_t> PresetItemId;
    std::optional<std::int64_t> SecondPresetId;
    std::optional<std::int64_t> ParentId;
};

// Before the row is stored: the masters of the saved row, whether a technological card was
// added, and the key of a new row (which adds it). Throws db::Error when the row cannot be
// added.
void FollowUpsBeforeStore(SaveRun& run, HandBack& handBack);

// After the row is stored, when one is: a product's vitamin contents and a physiological
// norm's vitamin norms rewritten whole, a day-menu dish line's number of eaters for its type,
// and the sum of the stock document whose line was saved.
void FollowUpsAfterStore(SaveRun& run);

// A saved output of a dish (mode 5) is copied, with one message, to every type of eaters
// that has no output of the dish yet.
void OutputsForEveryType(SaveRun& run);

} // namespace editors
