#pragma once

#include "saverun.h"

namespace editors {

// Opens the row the command writes: a new row of the mode's table, linked to the document,
// norm or day menu that owns it, or the stored row for an edit. Then the rules some modes
// check just before writing: a card number repeated in its collection (a question), a batch
// repeated in a receipt, order, write-off or expense, the one main currency, a dish of a
// planned day or of a day menu.
Step OpenRow(SaveRun& run);

} // namespace editors
