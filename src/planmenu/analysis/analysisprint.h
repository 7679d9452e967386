#pragma once

#include "analysisrows.h"
#include "core/printfinish.h"
#include "core/printregistry.h"
#include "office/workbook.h"

// The printed form of an analysis window: a workbook without template that holds the
// window's caption, the sentence on the analysed period and both lists as shown, each under
// its caption, their red and bold cells too. The window runs it by name
// (core::prints::MenuAnalysis) with the lists as named arguments.
namespace planmenu::analysis {

struct PrintedList {
    std::vector<AnalysisColumn> columns; // column 0, the row's own text, is not printed
    AnalysisRows rows;
    QString caption; // what the list holds, printed above its heads
};

office::Workbook AnalysisWorkbook(const QString& caption, const QString& sentence,
                                  const std::vector<PrintedList>& lists);

// The print's arguments for the lists as shown, and the lists read back from them.
core::PrintArgs AnalysisPrintArgs(const QString& caption, const QString& sentence,
                                  const QString& stem, const std::vector<PrintedList>& lists);
std::vector<PrintedList> PrintedListsOf(const core::PrintArgs& args);

// Fills the workbook of the arguments, saves it under a free name in "Документы" and shows it.
core::PrintedDocument PrintAnalysis(const core::PrintArgs& args);

void RegisterAnalysisPrints();

} // namespace planmenu::analysis
