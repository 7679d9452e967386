#pragma once

#include "db/database.h"

#include <QString>

class QComboBox;

// The list fills of the record editor that need more than a list number.
namespace editors {

// A fragment of SQL with the values bound to its placeholders.
struct BoundCondition {
    QString sql;
    db::Params params;
};

// The eater types of a day menu's menu types, from its plan-menu keys: parts joined by
// "/", each a menu-type id followed by "*" and more. Only ids that read as whole numbers
// are taken; a part without "*" or with another text adds nothing. Empty when none is.
BoundCondition DayMenuTypesCondition(const QString& dayMenuTypeKeys);

// Fills the box with the eater types on allowance (list 60) narrowed by the condition.
void FillEaterTypes(QComboBox* box, const BoundCondition& condition);

} // namespace editors
