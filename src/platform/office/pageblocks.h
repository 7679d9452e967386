#pragma once

#include "office/pagefaults.h"

#include <vector>

// The blocks a form prints whole around its table, as a reader leafing through the pages
// finds them cut: the heading with its codes box (the rows above the table's first head row),
// the signature block, and the last columns of a table printed alone on pages across.
namespace office::pagecheck {

// Adds to faults: pages holding only a piece of the heading or of the signature block (or a
// signature block alone), a heading cut by a page, a signature block cut down, across or
// repeated by the title columns, and a band of one or two columns of the table the earlier
// bands had room for.
void BlockFaults(const Sheet& sheet, const std::vector<PagedArea>& pages,
                 std::vector<PageFault>& faults);

} // namespace office::pagecheck
