#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The set-ups of the automatic order (AVTZAK with its eater lines AVTZAK_POINT) and the
// working table AVTZAK1 through which the set-up window edits them.
namespace stock {

// A type of menu that has a type of eaters in use: one tab of the set-up window.
struct AutoOrderMenuType {
    std::int64_t id = 0;
    QString name;
};
std::vector<AutoOrderMenuType> AutoOrderMenuTypes(db::Database& database);

// Deletes the set-ups whose type of menu has no type of eaters left, and gives every other
// set-up a line with 0 eaters for each type of eaters of its menu that has none; one
// transaction.
void RepairAutoOrderSetups(db::Database& database);

// Empties the working table and copies every saved eater line into it with its set-up, in
// use; answers the days of the first working row, when there is one.
std::optional<std::int64_t> LoadWorkingRows(db::Database& database);
void ClearWorkingRows(db::Database& database);

// One working row of a type of menu, with its type of eaters in use.
struct WorkingRow {
    std::int64_t id = 0; // IDAv
    std::int64_t eaterTypeId = 0;
    QString shortName;
    std::int64_t count = 0;
    bool inUse = false;
    std::int64_t storageId = 0;
};
std::vector<WorkingRow> WorkingRowsOf(db::Database& database, std::int64_t menuTypeId);

// The first showing of a type of menu without working rows: one row per type of eaters in
// use, 0 eaters, the storage, days and use given. Answers the types of eaters, in order,
// with their short names.
std::vector<WorkingRow> AddWorkingRows(db::Database& database, std::int64_t menuTypeId,
                                       std::int64_t storageId, std::int64_t days, bool inUse);

void SetWorkingUse(db::Database& database, std::int64_t menuTypeId, bool inUse);
void SetWorkingStorage(db::Database& database, std::int64_t menuTypeId, std::int64_t storageId);
// Sets the eaters of a type of eaters of the type of menu; answers the row's IDAv (0 when the
// type has no working row).
std::int64_t SetWorkingCount(db::Database& database, std::int64_t menuTypeId,
                             std::int64_t eaterTypeId, std::int64_t count);

// Replaces the saved set-ups by the working rows in use (one set-up per type of menu, each
// with the days given), or by nothing when automatic orders are not used; one transaction.
void SaveAutoOrderSetups(db::Database& database, bool used, std::int64_t days);

// The days typed in the set-up window: the number at the start of the text ("." as the
// decimal separator), to the nearest whole number, halves to the even one; 0 for no number.
std::int64_t DaysFromText(const QString& text);

// The eater count typed in the count dialog: the whole part of a number typed with a point
// or a comma, from 1 to 32767; nothing for anything else.
std::optional<int> EaterCountFromText(const QString& text);

} // namespace stock
