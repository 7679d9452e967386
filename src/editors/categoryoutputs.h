#pragma once

#include "saverun.h"

#include "db/database.h"

#include <cstdint>

namespace editors {

// The three outputs of a dish for one type of eaters.
struct Outputs {
    double output1 = 0;
    double output2 = 0;
    double output3 = 0;
};

// Gives every card of the dish category these outputs for the type of eaters: its first
// output row of that type is changed, a card without one gets one.
void WriteCategoryOutputs(db::Database& database, std::int64_t categoryId, std::int64_t eaterTypeId,
                          const Outputs& outputs);

// The outputs of a whole dish category (mode 51): the category and the type of eaters must
// be chosen from their lists; after the user's confirmation every card of the category gets
// the typed outputs (an empty field 0). A No writes nothing; either way the editor closes.
Step SaveCategoryOutputs(SaveRun& run);

} // namespace editors
