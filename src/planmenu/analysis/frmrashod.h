#pragma once

#include "analysisrows.h"
#include "normsanalysis.h"
#include "planproducts.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace core {
class ListView;
}

namespace planmenu::analysis {

// The menu analyses of a plan-menu type (norms 51, distribution over meals 60, repetition of
// dishes 61, products by dishes 70) and the need of a day menu against the stock with its
// expense (33). The plan-menu type is the one chosen when the window opened; every window
// keeps its own build, so a refresh in one never changes what another shows.
class frmRashod : public QWidget, public core::ChildWindowCommands, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmRashod(const core::OpenRequest& request, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    std::int64_t menuTypeId() const { return m_menuTypeId; }

    void ref() override;
    void bPrint_Click() override;
    void Form_Activate() override;
    void Спр_ItemClick(int row);
    void Ok_Click();
    void Command1_Click();
    void Cm1_Click();
    void FillAnalysisDetail();

    core::ListView* Спр;
    core::ListView* Спр2;
    QFrame* Рамка4;
    QComboBox* Cm1;
    QFrame* Frame1;
    QPushButton* Command1;
    QPushButton* Ok;
    QPushButton* bCancel;
    QFrame* Frame2;
    QLabel* Label1;

    // The rows the upper list shows.
    const AnalysisRows& upperRows() const { return m_upperRows; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpColumns();
    void showRows(core::ListView* list, const std::vector<AnalysisColumn>& columns,
                  const AnalysisRows& rows);
    void fillDayList();
    void showRange();
    void ListDishRepeats();
    void ListServingDays(int row);
    void showListPosition(core::ListView* list);
    void layOut();
    int px(double twips) const;

    int m_mode = 0;
    std::int64_t m_menuTypeId = 0;
    QDate m_dayMenuDate;
    std::int64_t m_documentId = 0;
    std::int64_t m_dayMenuTypeId = 0;
    std::vector<AnalysisColumn> m_upper;
    std::vector<AnalysisColumn> m_lower;
    AnalysisRows m_upperRows;
    AnalysisRows m_lowerRows;
    NormsAnalysis m_norms;
    std::vector<PlanProductUse> m_uses;
    std::int64_t m_selectedProductId = 0;
    bool m_suppressComboClick = false;
    QDateTime m_lastActivation;
};

// The caption's title of a plan-menu type: its name with the season, without "*".
QString AnalysedMenuTitle(db::Database& database, std::int64_t menuTypeId);

void RegisterAnalysisWindows();

} // namespace planmenu::analysis
