#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>

namespace benchwindows {

// The rows the list of a mode's window holds when it opens on the kitchen whose last day is
// today, counted from the kitchen's books with statements of their own, not the window's: a
// book's rows, the rows under the first entry of its filter, a journal's rows of the last
// week. 0 for the windows with no list of their own: line and card editors, dialogs, most
// analyses (opened from another window on its rows), and the modes whose tables the program
// lists nowhere (eater counts, returns, expense documents, norm lines, the frying fats).
int ExpectedListRows(db::Database& database, int mode, const QDate& today);

// The product the seasonal-losses window is left on before it is timed: the first, in the
// order of its filter, that has seasonal losses.
std::int64_t ProductWithSeasonalLosses(db::Database& database);

} // namespace benchwindows
