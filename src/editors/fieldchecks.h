#pragma once

#include "saverun.h"

namespace editors {

// The checks of the layout's marked fields before anything is written, field by field in
// order, the first failure stopping the command with its message and the focus on the
// field: a required field is filled (a list field has an entry chosen), a text holds a
// value of its type, and a unique field repeats no other row of the table (for list
// fields, the pairs that modes 8, 15 and 55 keep apart).
Step CheckLayoutFields(SaveRun& run);

// Whether a text is a time of day as hours and minutes.
bool IsTimeOfDay(const QString& text);

} // namespace editors
