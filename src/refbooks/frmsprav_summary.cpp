// The planned days (mode 31) carry the plan-menu summary of the plan-menu editor beside their
// list: the whole plan-menu, the chosen day or a meal, built by the same summary builder and
// run only by a click on its tab strip. Its check box "Рассчитать стоимость" starts nothing by
// itself; it takes effect with the next click on a tab.
#include "frmsprav.h"

#include "core/dbhelpers.h"
#include "core/listview.h"
#include "core/unexpectederror.h"
#include "planmenu/analysis/frmsummarypanel.h"

#include <QCheckBox>
#include <QTabBar>

namespace refbooks {

namespace {

constexpr int kPlannedDaysMode = 31;
// The days list keeps its designed width; the panel takes the rest of the window.
constexpr int kDaysListWidth = 4000;
constexpr int kGap = 100;

} // namespace

void frmSprav::buildSummaryPanel() {
    if (m_mode != kPlannedDaysMode)
        return;
    m_summary = new planmenu::analysis::FrmSummaryPanel(false, this);
    connect(m_summary->TS, &QTabBar::tabBarClicked, this, [this](int tab) {
        core::RunGuarded(QStringLiteral("TS_Click"), [this, tab] {
            m_summary->TS->setCurrentIndex(tab);
            TS_Click();
        });
    });
}

void frmSprav::TS_Click() {
    db::Database* database = core::CurrentDatabase();
    if (!m_summary || !database)
        return;
    planmenu::analysis::PlanSummaryOptions o;
    o.menuTypeId = filterId();
    // This window lists no dishes of the day: the days alone decide whether there is a
    // summary, and the meal tab has no meal chosen.
    o.listsEmpty = m_master->rowCount() == 0;
    o.dayId = keyOf(m_master, m_master->currentRow());
    o.scope = m_summary->scope();
    o.withCosts = m_summary->Check1->isChecked();
    o.withVitamins = true;
    m_summary->show(planmenu::analysis::BuildPlanSummary(*database, o));
}

int frmSprav::placeSummaryPanel(const TwipsRect& master, int dpi) {
    if (!m_summary)
        return master.width;
    const int listWidth = std::min(master.width, kDaysListWidth);
    const int left = master.left + listWidth + kGap;
    const int width = master.left + master.width - left;
    if (width <= 0) {
        m_summary->setGeometry(0, 0, 0, 0);
        return master.width;
    }
    m_summary->setGeometry(TwipsToPixels(left, dpi), TwipsToPixels(master.top, dpi),
                           TwipsToPixels(width, dpi), TwipsToPixels(master.height, dpi));
    return listWidth;
}

// A summary that found nothing to show hides its panel; choosing another day brings the tab
// strip back, so that the summary can be run again.
void frmSprav::revealSummaryPanel() {
    if (!m_summary || !m_summary->isHidden())
        return;
    m_summary->TS->show();
    m_summary->setVisible(true);
}

} // namespace refbooks
