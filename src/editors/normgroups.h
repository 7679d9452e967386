#pragma once

#include "saverun.h"

namespace editors {

// The product-group rules of a food norm (mode 8) before the row is written: a group must
// be named; a name not in the list is a new group, or for a stored row, on request, the new
// name of its group; a row moved to another listed group may take all its group along; a
// norm that differs from the group's is given to the group on request, or the group's norm
// is put back into the box. The user's Cancel closes the editor without saving.
Step ApplyNormGroupRules(SaveRun& run);

} // namespace editors
