#include "excelborders.h"

#include "office/sheet.h"

namespace core {

void SetExcelBorders(office::Sheet& sheet, const office::CellRange& selection, bool outlineOnly) {
    sheet.setTableBorders(selection, outlineOnly);
}

} // namespace core
