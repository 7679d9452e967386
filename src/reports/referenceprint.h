#pragma once

#include "referenceinput.h"

#include "office/sheet.h"

// The print of the reference book or document journal a reference-book window shows: the
// per-mode refusals and hand-overs, the questions, the column choice, the workbook from the
// template with its header cells, the rows of the list (the products and the seasonal loss
// percentages have prints of their own) and the saving in "Документы".
namespace reports {

void PrintReferenceBook(const ReferencePrintInput& input);
// The seasonal loss percentages (mode 57): all products or the one chosen in the filter.
void PrintSeasonalLosses(const ReferencePrintInput& input);

// The steps the print runs on the sheet, each also run alone by tests.
// How many rows of the list are selected, counted up to 2.
int SelectedCount(const ListSnapshot& list);
// The rows of the list, the unticked columns removed, the title, frames and the journals'
// total. selectedCount 2 prints only the selected rows, anything else every row.
void WriteListRows(office::Sheet& sheet, const ReferencePrintInput& input,
                   const ListSnapshot& printed, int selectedCount, bool withoutTemplate);
// The products by groups: every group (allGroups) or the one chosen in the filter, with the
// card vitamins; the two flag columns are deleted at the end.
void WriteProducts(office::Sheet& sheet, bool allGroups, const ReferencePrintInput& input);

} // namespace reports
