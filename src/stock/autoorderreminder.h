#pragma once

#include "autoorder.h"

#include "db/database.h"

namespace stock {

// The due check of the automatic order, run after its set-ups are saved: with stock keeping
// on, a set-up with eaters and no approved automatic order within the set-ups' period (at
// most 5 days, written back when longer), it reminds the user, offers the write-off of
// expired batches (unless switched off) and runs the automatic order. An empty plan-menu is
// warned about instead. Nothing is said when no order is due.
void CheckAutoOrderDue(db::Database& database, AutoOrderDialogs& dialogs);

} // namespace stock
