#pragma once

#include "autoorderdays.h"

#include "db/database.h"

#include <cstdint>
#include <optional>

// The automatic supplier order: the demand of the next plan days of every set-up, less the
// stock at today's date, written as one approved order. The run needs no window: what it
// shows goes through AutoOrderDialogs, which the program answers with its windows and tests
// with scripts.
namespace stock {

class AutoOrderDialogs {
public:
    virtual ~AutoOrderDialogs() = default;
    // The day dialog of one set-up: the chosen plan day, nothing when the user cancels.
    virtual std::optional<std::int64_t> ChoosePlanDay(const PlanDayChoice& choice) = 0;
    // The written order, shown modally in the stock document editor; returns once closed.
    virtual void ShowOrder(std::int64_t orderId) = 0;
    // A write-off of expired batches, shown modally in the stock document editor.
    virtual void ShowWriteOff(std::int64_t writeOffId) = 0;
};

struct AutoOrderOutcome {
    bool cancelled = false;   // a day dialog was cancelled: nothing was written
    std::int64_t orderId = 0; // the order written, 0 for none
};

// АвтоСоставЗаказ: runs the set-ups of AVTZAK one after another (a set-up without an eater
// type in use is passed over), each against the stock the earlier ones left, then writes the
// order, or says that nothing is short, and shows it. Progress goes to the status bar and
// the progress bar.
AutoOrderOutcome RunAutoOrder(db::Database& database, AutoOrderDialogs& dialogs);

} // namespace stock
