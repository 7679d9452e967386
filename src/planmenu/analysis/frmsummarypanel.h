#pragma once

#include "plansummary.h"

#include <QFrame>

class QCheckBox;
class QTabBar;

namespace core {
class ListView;
}

namespace planmenu::analysis {

// The summary panel of the plan-menu editor and of the list of planned days: the tab strip
// "TS" of the whole plan-menu, the chosen day and the chosen meal, the list "Справ" and the
// check boxes "Рассчитать стоимость" and, in the editor, "Рассчитать витамины". The window
// builds the summary (BuildPlanSummary) from its own choices and hands it to show().
class FrmSummaryPanel : public QFrame {
    Q_OBJECT
public:
    explicit FrmSummaryPanel(bool withVitaminSwitch, QWidget* parent = nullptr);

    QTabBar* TS;
    core::ListView* Справ;
    QCheckBox* Check1;
    QCheckBox* Check5; // nullptr without the vitamin switch

    // The scope of the selected tab.
    SummaryScope scope() const;
    // Shows the summary: tab captions, columns and rows, widths; hides the panel when the
    // summary says so.
    void show(const PlanSummary& summary);
};

} // namespace planmenu::analysis
