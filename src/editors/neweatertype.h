#pragma once

#include "saverun.h"

#include "db/database.h"

#include <cstdint>

namespace editors {

// What a new type of eaters copies from another: its outputs of dishes, and its food norms
// with their points per meal, dish volumes and physiological norms with their vitamins.
struct EaterTypeCopy {
    bool outputs = false;
    bool norms = false;
};

// Copies the rows of the source type that the copy names to the target type; each copied
// norm takes its own points and each copied physiological norm its own vitamins. Answers
// whether the food norms and the physiological norms had any row at all to copy from (a
// book without rows gets its message from the caller).
struct EaterTypeCopyBooks {
    bool normsFilled = true;
    bool physiologicalFilled = true;
};
EaterTypeCopyBooks CopyEaterTypeRows(db::Database& database, std::int64_t sourceTypeId,
                                     std::int64_t targetTypeId, const EaterTypeCopy& copy);

// A new or copied type of eaters (mode 3) is offered copies of another type's outputs and
// norms: two questions, the source chosen in the common dialog (a copy takes the type it
// copies), and the end messages. A cancelled choice, or none, stops the command.
Step CopyForNewEaterType(SaveRun& run);

} // namespace editors
