#include "analysiswindows.h"

#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/statustext.h"
#include "core/twips.h"

#include <QTabBar>

namespace planmenu::analysis {

void ShowAnalysisRows(core::ListView* list, const std::vector<AnalysisColumn>& columns,
                      const AnalysisRows& rows) {
    std::vector<core::ListColumn> headers;
    for (const AnalysisColumn& c : columns)
        headers.push_back({c.caption, c.alignment});
    core::SetListColumns(list, headers);
    core::ListModel* model = list->listModel();
    for (const AnalysisRow& r : rows) {
        QStringList cells;
        for (std::size_t c = 0; c < columns.size(); ++c)
            cells << (c < r.cells.size() ? r.cells[c].text : QString());
        const int at = model->appendRow(QString(), cells);
        for (std::size_t c = 1; c < columns.size() && c < r.cells.size(); ++c) {
            const AnalysisCell& cell = r.cells[c];
            if (cell.colour.isValid())
                model->setColour(at, static_cast<int>(c), cell.colour);
            if (cell.bold)
                model->setBold(at, static_cast<int>(c), true);
        }
    }
}

void SizeAnalysisColumns(core::ListView* list, const std::vector<AnalysisColumn>& columns) {
    const double dpi = core::TwipDpi(list);
    const std::vector<int> widths =
        ColumnWidths(columns, static_cast<int>(list->width() * 1440.0 / dpi));
    for (std::size_t i = 0; i < widths.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), static_cast<int>(widths[i] * dpi / 1440.0));
    core::WidenColumnsToContent(list, list->header());
    list->show();
}

void ShowCellAnalysis(core::ListView* list, const CellAnalysis& table) {
    ShowAnalysisRows(list, table.columns, table.rows);
    SizeAnalysisColumns(list, table.columns);
    core::ShowStatusText(QStringLiteral("Готово."));
}

void ShowPlanSummary(core::ListView* list, QTabBar* tabs, QWidget* frame,
                     const PlanSummary& summary) {
    if (!summary.dayCaption.isNull() || !summary.groupCaption.isNull()) {
        tabs->setTabText(1, summary.dayCaption);
        tabs->setTabText(2, summary.groupCaption);
    }
    // A tab without a day or a meal to name has nothing to show: it waits hidden.
    for (int tab : {1, 2})
        tabs->setTabVisible(tab, !tabs->tabText(tab).isEmpty());
    ShowAnalysisRows(list, summary.columns, summary.rows);
    const double dpi = core::TwipDpi(list);
    const std::vector<int> widths =
        PlanSummaryWidths(summary, static_cast<int>(list->width() * 1440.0 / dpi));
    for (std::size_t i = 0; i < widths.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), static_cast<int>(widths[i] * dpi / 1440.0));
    core::WidenColumnsToContent(list, list->header());
    if (summary.costComputed)
        core::ShowStatusText(QStringLiteral("Стоимость посчитана"));
    tabs->setVisible(summary.showPanel);
    frame->setVisible(summary.showPanel);
    list->setVisible(true);
}

SummaryScope SummaryScopeOfTab(int tabIndex) {
    switch (tabIndex) {
    case 1:
        return SummaryScope::Day;
    case 2:
        return SummaryScope::Meal;
    default:
        return SummaryScope::WholePlan;
    }
}

} // namespace planmenu::analysis
