#pragma once

#include "printframe.h"

// The menu-requirement with its list of products: dishes down the rows, products across the
// columns, the block of types of eaters with their numbers and costs above.
namespace menureq {

// ПечатьМТПродукты.
RequirementPrintResult PrintRequirementProducts(const RequirementPrintArgs& args);

} // namespace menureq
