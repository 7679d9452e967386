#include "frmsummarypanel.h"

#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/statustext.h"

#include <QCheckBox>
#include <QTabBar>
#include <QVBoxLayout>

namespace planmenu::analysis {

FrmSummaryPanel::FrmSummaryPanel(bool withVitaminSwitch, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame1"));
    TS = new QTabBar(this);
    TS->setObjectName(QStringLiteral("TS"));
    TS->addTab(QStringLiteral("План-меню"));
    TS->addTab(QString());
    TS->addTab(QString());
    TS->setTabToolTip(0, QStringLiteral("Показатели за весь период плана-меню"));
    TS->setTabToolTip(1, QStringLiteral("Показатели за выбранный день плана-меню"));
    TS->setTabToolTip(2, QStringLiteral("Показатели за выбранный прием пищи плана-меню"));
    Справ = new core::ListView(this);
    Справ->setObjectName(QStringLiteral("Справ"));
    Check1 = new QCheckBox(QStringLiteral("Рассчитать стоимость"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check5 = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TS);
    layout->addWidget(Справ, 1);
    layout->addWidget(Check1);
    if (withVitaminSwitch) {
        Check5 = new QCheckBox(QStringLiteral("Рассчитать витамины"), this);
        Check5->setObjectName(QStringLiteral("Check5"));
        layout->addWidget(Check5);
    }
}

SummaryScope FrmSummaryPanel::scope() const {
    switch (TS->currentIndex()) {
    case 1:
        return SummaryScope::Day;
    case 2:
        return SummaryScope::Meal;
    default:
        return SummaryScope::WholePlan;
    }
}

void FrmSummaryPanel::show(const PlanSummary& summary) {
    if (!summary.dayCaption.isNull() || !summary.groupCaption.isNull()) {
        TS->setTabText(1, summary.dayCaption);
        TS->setTabText(2, summary.groupCaption);
    }
    std::vector<core::ListColumn> columns;
    for (const AnalysisColumn& c : summary.columns)
        columns.push_back({c.caption, c.alignment});
    core::SetListColumns(Справ, columns);
    core::ListModel* model = Справ->listModel();
    for (const AnalysisRow& r : summary.rows) {
        QStringList cells;
        for (std::size_t c = 0; c < summary.columns.size(); ++c)
            cells << (c < r.cells.size() ? r.cells[c].text : QString());
        const int at = model->appendRow(QString(), cells);
        for (std::size_t c = 1; c < summary.columns.size() && c < r.cells.size(); ++c)
            if (r.cells[c].bold)
                model->setBold(at, static_cast<int>(c), true);
    }
    const int twipsWide = static_cast<int>(Справ->width() * 1440.0 / logicalDpiX());
    const std::vector<int> widths = PlanSummaryWidths(summary, twipsWide);
    for (std::size_t i = 0; i < widths.size(); ++i)
        Справ->setColumnWidth(static_cast<int>(i), widths[i] * logicalDpiX() / 1440);
    if (summary.costComputed)
        core::ShowStatusText(QStringLiteral("Стоимость посчитана"));
    TS->setVisible(summary.showPanel);
    setVisible(summary.showPanel);
    Справ->setVisible(true);
}

} // namespace planmenu::analysis
