#pragma once

#include "saverun.h"

namespace editors {

// The rules that keep reference books free of contradictory rows, for modes 15, 31, 8, 14,
// 5, 4 and 22: a product is not its own replacement, a menu type has no two days of one
// name, a product has one norm per group and type of eaters (and is asked about in another
// group), a product holds a vitamin once, a dish has one output per type of eaters, a dish
// is never nested in itself, and an expense line for a type not on allowance is asked about.
Step ApplyDuplicateRules(SaveRun& run);

} // namespace editors
