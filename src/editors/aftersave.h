#pragma once

#include "saverun.h"

#include "planmenu/plancopy.h"

namespace editors {

// The steps after saving: the print options into the settings row (39, 58), a menu type's
// plan-menu converted when its grouping changed (35), the one main currency (42); and, once
// the save is committed, a menu type's planned days (copied from its source or from another
// plan-menu, or new).
void AfterSaving(SaveRun& run, const planmenu::PlanCopyHooks& planHooks);

} // namespace editors
