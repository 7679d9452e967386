#pragma once

#include <QDate>

#include <cstdint>

namespace menureq {

// After a stock document or a batch changed: fills again and re-posts, oldest first, the
// approved menu-requirements dated on or after the day, after asking twice. Each one is
// opened into a working copy and its products are issued again by the menu-requirement
// editor's named command "ВыполнитьРасход" (the copy's key in WorkingRequirementId, its day
// menu and saved requirement in the open-window values); the copy is cleared after. Nothing
// is asked or shown when no requirement is concerned. skipDayMenuId leaves out the
// requirements of one day menu (the one just posted), 0 for none.
void RepostLaterRequirements(const QDate& fromDate, std::int64_t skipDayMenuId = 0);

} // namespace menureq
