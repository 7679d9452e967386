#pragma once

#include "analysisrows.h"
#include "cellanalysis.h"
#include "plansummary.h"

class QTabBar;
class QWidget;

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

// The summary of the plan-menu windows: the tab captions, the list "Справ" with its widths,
// "Стоимость посчитана" when costs were written; the tab strip and its frame are hidden when
// the summary says so.
void ShowPlanSummary(core::ListView* list, QTabBar* tabs, QWidget* frame,
                     const PlanSummary& summary);

// The scope of the summary tab chosen.
SummaryScope SummaryScopeOfTab(int tabIndex);

} // namespace planmenu::analysis
