#pragma once

#include "analysisrows.h"
#include "cellanalysis.h"

namespace core {
class ListView;
}

// Showing built analysis rows in the program's lists.
namespace planmenu::analysis {

// Sets the list's columns and rows with their colours and boldness; the list stays hidden
// (the caller sizes its columns and shows it).
void ShowAnalysisRows(core::ListView* list, const std::vector<AnalysisColumn>& columns,
                      const AnalysisRows& rows);

// Sizes the columns from the list's width in twips and shows the list.
void SizeAnalysisColumns(core::ListView* list, const std::vector<AnalysisColumn>& columns);

// The analysis table of the plan-menu editor ("ListHF"): rows, widths, then "Готово.".
void ShowCellAnalysis(core::ListView* list, const CellAnalysis& table);

} // namespace planmenu::analysis
