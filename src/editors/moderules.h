#pragma once

#include "saverun.h"

namespace editors {

// A unit of measure's factor to grams is no zero (mode 30, read with the decimal comma).
Step CheckUnitFactor(SaveRun& run);

// A day-menu dish line whose number of eaters changed (mode 11) offers to give that number
// to the type's other dish lines of the whole day (Yes) or of the same meal or dish category
// (No); Cancel copies nothing. Never stops the command.
void OfferEaterCountCopy(SaveRun& run);

// The print options (modes 39 and 58) need something to print, and mode 39 a way to
// calculate.
Step CheckPrintChoices(SaveRun& run);

} // namespace editors
