#pragma once

#include "saverun.h"

namespace editors {

// Copies what the fields hold into the row, field by field in layout order, by the field's
// kind and the mode's rules: texts (empty as no value), the chosen entries' ids, check
// boxes as -1 or 0, dates and times; a recipe line's amounts per 100 g of dish with the
// amounts as typed beside them; what a mode keeps elsewhere is not written.
void WriteFields(SaveRun& run);

// The exact value or the interval of a nutrient distribution (59) or of dish volumes (55):
// the row's kind into status and the boxes of that kind into the value columns.
void WriteExactOrInterval(SaveRun& run);

// A trimmed text as the row takes it: no value when it is empty.
db::Value TextValue(const QString& text);

} // namespace editors
