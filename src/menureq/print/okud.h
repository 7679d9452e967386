#pragma once

#include "printframe.h"

// The menu-requirement by the unified form ОКУД 0504202: the types of eaters with their costs,
// the dishes of the children and of the staff across, the products down in pairs, and the
// consumption per type of eater.
namespace menureq {

// ПечатьМТОКУД.
RequirementPrintResult PrintRequirementOkud(const RequirementPrintArgs& args);

} // namespace menureq
