#include "frmsummarypanel.h"

#include "analysiswindows.h"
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
    // The day and the meal tabs show once a summary has named them.
    TS->setTabVisible(1, false);
    TS->setTabVisible(2, false);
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
    return SummaryScopeOfTab(TS->currentIndex());
}

void FrmSummaryPanel::show(const PlanSummary& summary) {
    ShowPlanSummary(Справ, TS, this, summary);
}

} // namespace planmenu::analysis
