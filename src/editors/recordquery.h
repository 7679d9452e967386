#pragma once

#include "core/windowmodes.h"
#include "db/database.h"

#include <QString>

#include <cstdint>

// The query by which the record editor reads the one row it edits or copies.
namespace editors {

struct RecordQuery {
    QString sql;
    db::Params params;
};

struct RecordQueryInputs {
    int mode = 0;
    std::int64_t RecordId = 0;
    // 1 when the menu type of the menu-requirement groups by dish category (its lines
    // name no meal).
    int MenuTypeStatus = 0;
    // The menu-requirement line of modes 45 and 46: eater type (0 all), dish, meal,
    // product and working copy.
    std::int64_t RequirementEaterTypeId = 0;
    std::int64_t RequirementCardId = 0;
    std::int64_t RequirementMealId = 0;
    std::int64_t RequirementProductId = 0;
    std::int64_t WorkingRequirementId = 0;
};

// Most modes read their own table's row by its key; a receipt, write-off, order or
// day-menu line reads the line table of its kind, the print options the settings row, and
// the menu-requirement modes their working-copy rows (mode 46 under the aliases k, kv, n
// and nv, summed over every type of eater when the line has none).
RecordQuery BuildRecordQuery(const RecordQueryInputs& inputs, const core::WindowModeTables& modes);

} // namespace editors
