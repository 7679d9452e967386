#pragma once

#include "saverun.h"

namespace editors {

// A recipe line (mode 4) whose "Вариант" box changed takes its group along: a line that
// stops being a variant becomes, on Yes, the main line of its former group (the former main
// line and its other variants become its variants) or, on No, stands apart; a line that
// becomes a variant hands its own variants to its new main line. A changed line then offers
// the card's recalculation, once the save is committed.
void FollowRecipeVariants(SaveRun& run);

} // namespace editors
