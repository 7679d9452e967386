#pragma once

#include "printframe.h"

// The cook's copy of a menu-requirement: products down the rows in pairs (one portion, all
// portions), dishes by type of eater across the columns, totals per type and in all.
namespace menureq {

// ПечатьМТПовар.
RequirementPrintResult PrintRequirementCook(const RequirementPrintArgs& args);

} // namespace menureq
