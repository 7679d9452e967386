#pragma once

#include <QDate>

#include <cstdint>

class QWidget;

namespace menureq {

// After a stock document or a batch changed: fills again and re-posts, oldest first (by date,
// then key), the approved menu-requirements dated on or after the day, after asking twice.
// While PostingConfirmedFlag is -1 the requirements of the day menu just posted
// (skipDayMenuId, else the day menu of the last opening) are left out. Before the first one,
// every open menu-requirement editor and stock document editor but startedBy closes through
// its own close, which asks about unsaved changes; when one stays open nothing is written.
// Each requirement is opened into a working copy and issued again silently from its own store
// (none when stock keeping is off or the store is gone), keeping every status; the copy is
// cleared after. The whole run is one transaction: a failure undoes it all and names the
// requirement and the cause. Nothing is asked or shown when no requirement is concerned.
// Answers whether every requirement was re-posted.
bool RepostLaterRequirements(const QDate& fromDate, std::int64_t skipDayMenuId = 0,
                             const QWidget* startedBy = nullptr);

} // namespace menureq
