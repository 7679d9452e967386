#pragma once

#include "analysisrows.h"
#include "office/workbook.h"

// The printed form of an analysis window: a workbook without template that holds the
// window's caption, the sentence on the analysed period and both lists as shown, their red
// and bold cells too.
namespace planmenu::analysis {

struct PrintedList {
    std::vector<AnalysisColumn> columns; // column 0, the row's own text, is not printed
    AnalysisRows rows;
};

office::Workbook AnalysisWorkbook(const QString& caption, const QString& sentence,
                                  const std::vector<PrintedList>& lists);

} // namespace planmenu::analysis
