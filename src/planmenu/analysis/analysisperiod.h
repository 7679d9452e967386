#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The days of a plan-menu type that its norms and energy analyses look at: all planned days,
// or a run of consecutive planned days from a chosen one, kept per type in type_menu.
namespace planmenu::analysis {

struct AnalysisPeriod {
    bool allDays = true;
    std::int64_t startDay = 0; // a days key
    std::int64_t countDays = 0;
};

// The stored choice; nothing when the type has no row.
std::optional<AnalysisPeriod> ReadAnalysisPeriod(db::Database& database, std::int64_t menuTypeId);
// Stores the choice; with all days only the switch, so that the run chosen earlier is kept.
void SaveAnalysisPeriod(db::Database& database, std::int64_t menuTypeId,
                        const AnalysisPeriod& period);

// The analysed days' keys, which callers bind; none when all days are analysed (also when
// the run finds no day). The run stops at the type's last day.
std::vector<std::int64_t> DayRangeCondition(db::Database& database, std::int64_t menuTypeId);

struct DayChoice {
    QString name;
    std::int64_t dayId = 0; // -1: the whole analysed period
};
// The days of the analysed period and, last, the entry for all of them.
std::vector<DayChoice> FillAnalysisDayList(db::Database& database, std::int64_t menuTypeId);

// The sentence on the analysed period; nothing when the type has no row.
std::optional<QString> ShowAnalysisRange(db::Database& database, std::int64_t menuTypeId);

// The dialog's rules on its count box: the most days from the chosen day (its 0-based
// position among dayCount days) to the last; the arrows' new text; the number stored.
int PeriodCountLimit(int dayCount, int chosenIndex);
QString PeriodCountAfterArrow(const QString& text, int limit, bool up);
std::int64_t PeriodCountValue(const QString& text);

} // namespace planmenu::analysis
