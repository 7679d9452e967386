#pragma once

// The pieces of the products print, each filling its part of the sheet.
#include "printframe.h"
#include "printframelines.h"

namespace menureq::products {

// One row of the dish table: a dish for a type of eater at a meal (a category in a category
// menu), with its names; the same place as a dish column of the other prints.
using DishRow = DishColumn;

std::vector<DishRow> LoadDishRows(const PrintContext& c, int groupSetting);

// Rows 1 to 14.
void WriteHeader(PrintContext& c, office::Sheet& s);
// From row 15: the dish rows, the product columns with their quantities, the totals.
void WriteTable(PrintContext& c, office::Sheet& s, const std::vector<DishRow>& rows,
                int groupSetting);

} // namespace menureq::products
