#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The choice of the plan days an automatic order covers for one set-up.
namespace stock {

// What the day dialog shows for a type of menu.
struct PlanDayChoice {
    std::int64_t menuTypeId = 0;
    QString caption;                                    // the type of menu's name
    std::vector<std::pair<std::int64_t, QString>> days; // id and name, by id
    std::int64_t lastFirstDay = 0;   // the first day of the type's latest order, 0 for none
    std::int64_t recommendedDay = 0; // 0 when nothing is recommended
    int preselected = -1;            // the entry chosen in advance, -1 for none
    QString note; // "Примечание: …" when a day is recommended, else empty
};

// Reads the plan days of the type of menu and recommends the day after those that its latest
// order (of any status) covered, for orders of dayCount days.
PlanDayChoice PreparePlanDayChoice(db::Database& database, std::int64_t menuTypeId,
                                   std::int64_t dayCount);

// The days one order covers: dayCount plan days from the first, going on from the type's
// first plan day past its last one; a day that cannot be reached is 0. The text names them as
// " pm.id_day = <id> or pm.id_day = <id> …", for the action log.
struct DayCondition {
    std::vector<std::int64_t> dayIds;
    QString text;
};
DayCondition BuildDayCondition(db::Database& database, std::int64_t menuTypeId,
                               std::int64_t firstDay, std::int64_t dayCount);

// The action-log line of a run's condition.
QString DayConditionLogLine(const DayCondition& condition);

} // namespace stock
