#pragma once

#include "office/cellrange.h"

namespace office {
class Sheet;
}

namespace core {

// The frame of a printed table on the cells the print has chosen: a medium outline and,
// unless outlineOnly, thin lines between the cells; never diagonals.
void SetExcelBorders(office::Sheet& sheet, const office::CellRange& selection, bool outlineOnly);

} // namespace core
