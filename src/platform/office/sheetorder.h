// The order a sheet keeps its rows and a row its cells in, for binary searches over them.
#pragma once

#include "office/sheet.h"

namespace office::sheetorder {

inline bool byRow(const Sheet::Row& r, int row) {
    return r.row < row;
}
inline bool byCol(const Sheet::Cell& c, int col) {
    return c.col < col;
}

} // namespace office::sheetorder
