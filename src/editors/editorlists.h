#pragma once

#include "core/reflistqueries.h"

#include <QString>

class QComboBox;

// The list fills of the record editor that need more than a list number.
namespace editors {

// The eater types of a day menu's menu types, from its plan-menu keys: parts joined by
// "/", each a menu-type id followed by "*" and more. Only ids that read as whole numbers
// are taken; a part without "*" or with another text adds nothing. Empty when none is.
core::ListCondition DayMenuTypesCondition(const QString& dayMenuTypeKeys);

// Fills the box with the eater types on allowance (list 60) narrowed by the condition.
void FillEaterTypes(QComboBox* box, const core::ListCondition& condition);

} // namespace editors
