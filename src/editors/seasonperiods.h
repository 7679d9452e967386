#pragma once

#include "saverun.h"

namespace editors {

// A period of seasonal losses (mode 57) may share no month with another period of the same
// product; a period whose last month comes before its first runs over the year's end.
Step CheckSeasonalPeriod(SaveRun& run);

} // namespace editors
