#pragma once

#include "saverun.h"

namespace editors {

// The mode's value checks before the field checks, on every OK of every mode but the print
// options: each mode's block refuses (message, focus) or corrects a value in place; a
// window of technological cards turns the row into a dish (mode 2) for the rest of the
// command; the last block checks a write-off line's stock.
Step ValidateRecord(SaveRun& run);

// The second set of blocks: nutrient distribution (59), dish volumes (55), planned cost
// (52), physiological norms (38), the menu type of a type of eaters in use (3) and the dish
// weight of a recipe line (4).
Step ValidateSecondSet(SaveRun& run);

} // namespace editors
