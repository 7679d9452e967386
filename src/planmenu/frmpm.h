#pragma once

#include "dishlist.h"
#include "plancell.h"
#include "planedits.h"
#include "tablet.h"

#include "analysis/analysisrows.h"
#include "analysis/plansummary.h"
#include "analysis/tabletfigures.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;
class QToolBar;

namespace core {
class ActivationWatch;
class ListView;
} // namespace core

namespace planmenu {

class FrozenBand;

// Measures of the window are in twips: px = twips × DPI / 1440.
int TwipsToPixels(const QWidget* widget, int twips);
// The width of a day's dish column in the tablet (setting "minWidthRows"), in twips.
int DishColumnWidth();

// The plan-menu editor: the chosen plan-menu as a tablet of days by meals (grid "HF") or as
// the list of its planned days ("Спр") with the dishes of the selected day ("Спр2"). Its
// commands change the plan-menu through the window-free operations of planedits.h.
class frmPM : public QWidget, public core::ChildWindowCommands, public core::OpenedWindow {
    Q_OBJECT
public:
    explicit frmPM(const core::OpenRequest& request, QWidget* parent = nullptr);
    ~frmPM() override;

    // What the main window calls on the active child window.
    void Form_Activate() override;
    void Toolbar1_ButtonClick(QAction* button) override;
    void bPrint_Click() override;
    void ref() override;
    void Form_Deactivate();
    void Toolbar1_ButtonMenuClick(QAction* item);
    // Runs the command of a toolbar key or a button-menu key as the user would.
    void RunKey(const QString& key);

    // The selected planned day into RecordId, -1 for an empty day list.
    void SetIds();

    // Choosers and views.
    void Cm1_Click(int index);
    void EnsureMenuType();
    void BuildToolbar(bool first);
    void ApplyEditLock();
    bool tabletView() const { return m_tabletView; }

    // The tablet.
    void FillTablet(bool keepRow, bool keepCell);
    // The figures of the selected cell and of the plan-menu; the plan-menu analysis fills them.
    void FillCellAnalysis();
    void FillPlanSummary();
    void ReadSelectedCell();
    void HF_Click();
    void HF_DblClick();
    void HF_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void HF_MouseDown(Qt::MouseButton button, const QPoint& position);
    void HF_DragDrop(const QPoint& position);
    void CutOrCopyCell(bool copy);
    void PasteDishes();
    void DeleteAtCell();
    const PlanCell& selectedCell() const { return m_sel; }
    const TabletLayout& tablet() const { return m_tablet; }
    bool copyPending() const { return m_copyPending; }
    bool cutPending() const { return m_cutPending; }

    // The lists.
    void Спр_Click();
    void Спр_ItemClick(int row);
    void Спр_DblClick();
    void Спр_ColumnClick(int column);
    void Спр2_Click();
    // "Строка: …" of the list in the main window's status bar.
    void UpdateRowCounters(core::ListView* list);
    // The open-recipe command and OpenTargetKind follow the selected dish row.
    void UpdateOpenRecipeCommand();
    void Спр2_DblClick();
    // An editing key of a list; answers whether it was handled.
    bool ListKeys(int key, Qt::KeyboardModifiers modifiers, bool dishList);
    void RefillDayDishes();
    void DeleteSelectedDishRows(core::ListView* list);
    void DeleteWholePlanMenu();
    void MovePlanRow(bool down);
    void CopyDayTo();
    void FindDishInReference();

    // Dishes.
    void AddDish();
    void EditDish(core::ListView* list);
    void CopyDishRow();
    void OpenDishPicker(bool add);
    // The record editor for one dish row as the request asks; after a save the window shows
    // the plan-menu, day and row written.
    void OpenPlanRowEditor(core::OpenRequest request, core::ListView* focus);

    // The ingredient tip of the dish cell at a point of the grid's viewport.
    void ShowIngredientTip(const QPoint& position);

    QTableWidget* grid() const { return HF; }
    core::ListView* dayList() const { return Спр; }
    core::ListView* dishList() const { return Спр2; }
    QComboBox* menuChooser() const { return m_menuChooser; }
    QAction* button(const QString& key) const;
    QCheckBox* repeatCheck() const { return Check4; }
    QCheckBox* costCheck(bool tabletPanel) const { return tabletPanel ? Check2 : Check1; }
    QLabel* tip() const { return Text1; }
    const FrozenBand* frozen() const { return m_frozen; }
    const std::vector<PlanListColumn>& dishColumns() const { return m_dishColumns; }

    // Places the controls of the shown view.
    void Form_Resize();
    // The window opens 8500 twips high.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildToolbarButtons();
    void wireEvents();
    void fillDayList();
    void showDishes(const PlanList& list);
    void markDay(std::int64_t dayId);
    void selectDayRow(std::int64_t dayId);
    void selectDishRow(std::int64_t rowId);
    void selectGridCell(int row, int column);
    std::int64_t chosenMenu() const;
    std::int64_t chosenEater() const;
    std::int64_t selectedDayId() const;
    std::int64_t selectedDishKey(int fromLast) const;
    PlanContext context() const;
    bool refuseWhenLocked();
    void saveMenuPosition(int mode);
    void openCardOfSelection();
    void runAnalysis(const QString& key);
    void runPlanPrint(const QString& name, bool withCosting, bool byProducts);
    void askAndPrintPlanMenu();
    void printCalcCard();
    void printTechCards();
    void selectedDayForPrinting();
    void cancelPending();
    // Paints the grid's current cell as the marked one and gives the cell painted before its
    // colours back; while a copy or cut waits its source keeps its paint (keepClipboardMark).
    void markSelection(bool keepClipboardMark);
    void setPasteEnabled(bool enabled);
    void setDishCommandsEnabled(bool enabled);
    void showStatus(const QString& text);
    // The choosers keep their twips widths where the toolbar has the room, else share what
    // it leaves them.
    void fitChoosers();
    // The width of the toolbar's buttons beside the choosers, with its handle and margins.
    int toolbarButtonsWidth() const;

    // Controls.
    QToolBar* m_toolbar = nullptr;
    QHash<QString, QAction*> m_buttons;
    QMenu* m_findMenu = nullptr;
    QMenu* m_printMenu = nullptr;
    QMenu* m_analysisMenu = nullptr;
    QFrame* Рамка4 = nullptr;
    QComboBox* m_menuChooser = nullptr;
    QComboBox* m_eaterChooser = nullptr;
    QTableWidget* HF = nullptr;
    QFrame* FrmListHF = nullptr;
    core::ListView* ListHF = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QPushButton* m_narrower = nullptr;
    QPushButton* m_wider = nullptr;
    core::ListView* Спр = nullptr;
    core::ListView* Спр2 = nullptr;
    QFrame* Frame1 = nullptr;
    core::ListView* Справ = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check5 = nullptr;
    QTabBar* TS = nullptr;
    QLabel* Text1 = nullptr;
    FrozenBand* m_frozen = nullptr;
    // Runs Form_Activate or Form_Deactivate when the frame activates another child window.
    core::ActivationWatch* m_activation = nullptr;

    // State.
    bool m_tabletView = true;
    bool m_firstActivation = true;
    // The frame's first activation after the load is still due: it repeats nothing.
    bool m_loadActivationDue = false;
    bool m_syncingChecks = false;
    bool m_dragOnClick = true;
    bool m_dragging = false;
    bool m_dragOverGrid = false;
    bool m_copyPending = false;
    bool m_cutPending = false;
    bool m_activating = false;
    std::int64_t m_dishesDay = 0; // the day whose dishes the dish list shows
    int m_dayListIndex = 0;
    int m_dishListIndex = 0;
    int m_daySortColumn = 1;
    bool m_daySortDescending = false;
    analysis::CellMark m_highlighted; // the painted selection
    analysis::CellMark m_marked;      // the source of a waiting copy or cut
    int m_returnRow = 2;
    int m_returnColumn = 1;
    PlanCell m_sel;
    TabletLayout m_tablet;
    std::vector<PlanListColumn> m_dishColumns;
    // The columns of the last cell analysis and summary, sized again with their lists.
    std::vector<analysis::AnalysisColumn> m_cellColumns;
    analysis::PlanSummary m_summaryShape;
};

} // namespace planmenu
