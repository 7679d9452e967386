#pragma once

#include "saverun.h"

namespace editors {

// A dish's new output in a menu-requirement's working copy (mode 45): every product line of
// the dish for the type of eaters (and the meal, when the column names one) takes it, its
// four quantities scaled by the ratio of new to old output rounded to two decimals.
void SaveRequirementOutput(SaveRun& run);

// A product line's quantities (mode 46): for one type of eaters the four typed numbers go
// into the line's own row; for every type together the typed totals are spread over the
// rows by the shares they had when the editor was shown, taken in the same order, each row
// keeping its number of portions.
void SaveRequirementQuantities(SaveRun& run);

} // namespace editors
