#pragma once

#include "printframe.h"
#include "printframelines.h"

namespace menureq::okud {

// Where the parts of the sheet stand once the header and the dish block are written.
struct Layout {
    int R = 9;                       // the row under "Всего"; the dish header is R+1 to R+9
    int S = 9;                       // the first staff dish column
    int D = 8;                       // the last dish column
    int A = 9;                       // the first column of the consumption pairs
    int E = 10;                      // the right edge of the table
    std::vector<DishColumn> columns; // from column 9
    std::vector<std::pair<std::int64_t, int>> childPairs; // type, first column
    int staffPair = 0; // the first column of "на персонал"
    bool staffHasDishes = false;
};

std::vector<DishColumn> LoadDishColumns(const PrintContext& c, bool staff);

// The header of the form and the table of the types of eaters; answers R.
int WriteHeaderAndTypes(PrintContext& c, office::Sheet& s);
// The dish columns of the children and of the staff, and the heads of the consumption pairs.
void WriteDishBlock(PrintContext& c, office::Sheet& s, Layout& layout);
// The product pairs over pages, their quantities and consumption, the clean-up and the
// signatures.
void WriteProducts(PrintContext& c, office::Sheet& s, const Layout& layout);

} // namespace menureq::okud
