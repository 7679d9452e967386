#pragma once

#include "filledrows.h"
#include "listgeometry.h"
#include "modelayout.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QModelIndex;
class QToolBar;

namespace core {
class ActivationWatch;
class ListView;
} // namespace core

namespace reports {
struct ReferencePrintInput;
}

namespace planmenu::analysis {
class FrmSummaryPanel;
}

namespace refbooks {

struct ListChoice;

// The one list window of the reference books and journals: a window serves the window mode
// of its request, whose layout gives the columns of its master list "Спр" and, in six
// modes, of its detail list "Спр2", its filter "Cm1" or its period "DTPicker2" to
// "DTPicker3", and the buttons of its toolbar "Toolbar1". It shows, filters, sorts and
// navigates; what its commands change is done by the actions it hands them to.
class frmSprav : public QWidget,
                 public core::ChildWindowCommands,
                 public core::OpenedWindow,
                 public core::FindTarget {
    Q_OBJECT
public:
    explicit frmSprav(const core::OpenRequest& request, QWidget* parent = nullptr);
    ~frmSprav() override;

    int mode() const { return m_mode; }
    const ModeLayout& layout() const { return m_layout; }

    // What the main window calls on the active child window.
    void Form_Activate() override;
    void Toolbar1_ButtonClick(QAction* button) override;
    void bPrint_Click() override;
    void ref() override;
    void Form_Deactivate();

    // The list that find searches and its filter.
    core::ListView* findList() override { return m_master; }
    QComboBox* findSections() override { return m_filter; }

    // The key of the selected master row into RecordId, -1 for an empty list.
    void SetIds();

    // The commands of the reference-book actions. Each names itself through commandRun as it
    // starts; what it opens takes the values the commands set before (nextOpening()).
    void AddRecord();
    void EditRecordChecks(core::ListView* list);
    void CopyRecordChecks(core::ListView* list);
    void DeleteSelectedRows(core::ListView* list);
    void OpenRecordEditor(core::ListView* list);
    void DeleteAllNorms();
    void DocumentActions();
    void MoveRow(int direction);
    void GoToDish();
    void GoToProduct();
    void sper();
    void Выходы();
    void ВключитьВитаминыВсе();
    void Toolbar1_ButtonMenuClick(QAction* item);
    const core::OpenWindowValues& nextOpening() const { return m_next; }

    // The handlers of the lists, also run by tests as the user's clicks and keys would.
    void Спр_Click();
    void Спр_ItemClick(int row);
    void Спр_DblClick();
    void Спр_ColumnClick(int column);
    void Спр2_Click();
    void Спр2_DblClick();
    void Спр2_ColumnClick(int column);
    void Cm1_Click();
    void DTPicker_Change();
    // A key of a list: true when the window handled it.
    bool HandleListKey(int key, bool anyModifier, bool fromDetail);
    void ShowRowStatus(core::ListView* list);

    core::ListView* masterList() const { return m_master; }
    core::ListView* detailList() const { return m_detail; }
    QComboBox* filter() const { return m_filter; }
    QDateEdit* periodStart() const { return m_start; }
    QDateEdit* periodEnd() const { return m_end; }
    QToolBar* toolbar() const { return m_toolbar; }
    QFrame* filterFrame() const { return m_frame; }
    QAction* button(const QString& key) const;
    // What the open command opens for the detail row selected last (OpenTarget).
    int openTargetKind() const { return m_openTarget; }
    int masterSortColumn() const { return m_masterSortColumn; }
    int detailSortColumn() const { return m_detailSortColumn; }

    // Mode 31: the plan-menu summary beside the planned days, run by a click on its tab strip;
    // nullptr in the other modes.
    planmenu::analysis::FrmSummaryPanel* summaryPanel() const { return m_summary; }
    void TS_Click();

    // Places the lists and sizes their columns for the window's present size.
    void Form_Resize();
    // The size the mode's layout gives a new window.
    QSize sizeHint() const override { return m_designedSize; }

signals:
    // The name of a command handed on: a toolbar key or an action's name.
    void commandRun(const QString& command);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildControls();
    void buildToolbar();
    void applyToolbar();
    void placeFrame();

    // Filling.
    void FillDetailList(int row);
    void fillDishDetail(int row);
    void fillOtherDetail(int row);
    void markMasterRows(std::int64_t key);
    void selectFirstRow(core::ListView* list);
    void sortList(core::ListView* list, int column, bool descending, const ListLayout& layout);
    void goToFocusProduct();

    // Activation.
    void fillFilter();
    void chooseFilterEntry();
    void setFilterPosition(int position);
    void setUpPickers();
    void reselectRememberedRows();
    void selectNewCard();
    void createPlanDays();

    // The summary panel of mode 31.
    void buildSummaryPanel();
    // Places the panel right of the master list's rectangle and answers the list's new width.
    int placeSummaryPanel(const TwipsRect& master, int dpi);
    void revealSummaryPanel();

    // Events.
    void UpdateOpenCommand();
    void ShowActionsMenu(const QPoint& globalPosition);
    void restartFind(core::ListView* list);
    bool askToOpen(const QString& question);
    void openCardEditor();
    std::int64_t keyOf(core::ListView* list, int row, int fromEnd = 0) const;
    void unloadLater();

    // What the commands share: the selected row (-1 for none) and its key (0 for none), the
    // filter's chosen entry (0 for none), whether the filter is shown, the reselection of a
    // row or filter entry by key, and another reference book opened on this one's filter.
    int selectedRow(core::ListView* list) const;
    std::int64_t selectedKey(core::ListView* list) const;
    std::int64_t filterId() const;
    bool filterShown() const;
    int reselectRow(core::ListView* list, std::int64_t key);
    void reselectFilter(std::int64_t id);
    void openAnotherBook(int mode);

    // Editors.
    core::OpenRequest nextRequest(core::WindowMode mode) const;
    void showEditor(const QString& className, core::WindowMode mode);
    void openCardWindow(std::int64_t cardId, std::int64_t categoryId, int copyFlag);
    void openProductWindow(std::int64_t productId, std::int64_t groupId);
    void refreshAfterSave(core::ListView* list, std::int64_t edited);
    void dishPrompt(const QString& warning, core::ListView* list);
    void showExpiredWriteOff();
    // The working copy of a menu-requirement of the day menu (a new one, or a saved one: the
    // one given, or the one the user picks), and the window on it; false when the user
    // cancelled or chose nothing.
    bool openRequirement(std::int64_t dayMenuId, std::int64_t requirementId);

    // Adding.
    void ruleA();
    void ruleB();
    void ruleC();
    void chooseRequirementDayMenu();
    void CreateDayMenuFromPlan();
    void CreateReceiptFromOrder();

    // Toolbar.
    void copyAll();
    void openIngredient();
    void recalcAndReselect();
    void importRows();
    void printFromButton(bool menuButton);
    // What the prints read of the window: its mode, lists, filter and period.
    reports::ReferencePrintInput printInput() const;

    // Copies.
    std::optional<std::int64_t> chooseOne(const ListChoice& choice, const QString& missing);
    void CopyReplacements();
    void CopyOutputs();
    void CopyNorms(std::int64_t sourceTypeId);
    void CopySeasonalLosses();
    void CopyPlanDayOrRecipe();
    void copyRecipe();
    void copyPlanDay();

    int m_mode;
    ModeLayout m_layout;
    int m_firstActivation = -1;
    int m_justLoaded = -1;
    // The frame's first activation after the load is still due; while it runs, the
    // activation skips the set-up the load's own activation did, and reads the list only when
    // the load did not (a filter choice reads it; other modes leave it to this activation).
    bool m_loadActivationDue = false;
    bool m_echoOfLoad = false;
    bool m_listRead = false;
    int m_masterSortColumn = 1;
    bool m_masterSortDescending = false;
    int m_detailSortColumn = 0;
    bool m_detailSortDescending = false;
    int m_rememberedMasterRow = 0;
    int m_rememberedDetailRow = 0;
    int m_lastActivationTime = 0; // seconds since midnight
    int m_openTarget = OpenNothing;
    bool m_unloaded = false;
    bool m_resizing = false;
    bool m_filling = false;
    // The values of the open-window globals that the commands set for the editor they
    // open; the list the edit, copy and delete commands work on; the source product of a
    // copy of seasonal losses.
    core::OpenWindowValues m_next;
    core::ListView* m_target = nullptr;
    std::int64_t m_copySourceProductId = 0;

    QToolBar* m_toolbar = nullptr;
    QFrame* m_frame = nullptr;
    QComboBox* m_filter = nullptr;
    int m_filterWidth = 0; // the designed width, in pixels
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    core::ListView* m_master = nullptr;
    core::ListView* m_detail = nullptr;
    planmenu::analysis::FrmSummaryPanel* m_summary = nullptr;
    QSize m_designedSize;
    // Runs Form_Activate or Form_Deactivate as the frame activates the window or another one.
    core::ActivationWatch* m_activation = nullptr;
};

} // namespace refbooks
