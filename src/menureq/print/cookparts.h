#pragma once

#include "printframe.h"
#include "printframelines.h"

namespace menureq::cook {

// The type columns in the order they are printed (subtotals not yet among them).
std::vector<DishColumn> LoadTypeColumns(const PrintContext& c);

// Rows 15 to 27 from column J on; answers the code column.
int WriteDishHeader(PrintContext& c, office::Sheet& s, std::vector<DishColumn>& columns,
                    int typeCount);
// The type heads, the product pairs, the quantities and totals, then the finished table on
// "Лист2" with its title and signatures.
void WriteProductsAndFinish(PrintContext& c, office::Workbook& book,
                            const std::vector<DishColumn>& columns, int codeColumn);

} // namespace menureq::cook
