#pragma once

#include "filledrows.h"
#include "modelayout.h"

#include "core/childwindowcommands.h"
#include "core/openrequest.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QMdiSubWindow;
class QModelIndex;
class QToolBar;

namespace core {
class ListView;
}

namespace refbooks {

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

    // The commands of the reference-book actions, filled by the actions themselves; each
    // reports itself through commandRun until then.
    void AddRecord();
    void EditRecordChecks(core::ListView* list);
    void CopyRecordChecks(core::ListView* list);
    void DeleteSelectedRows(core::ListView* list);
    void OpenRecordEditor(core::ListView* list);
    void OpenComponentRecord();
    void sper();
    void Выходы();
    void ВключитьВитаминыВсе();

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
    // The working query text of the last fill of either list.
    const QString& queryText() const { return m_queryText; }
    // What the open command opens for the detail row selected last (OpenTarget).
    int openTargetKind() const { return m_openTarget; }
    int masterSortColumn() const { return m_masterSortColumn; }
    bool masterSortDescending() const { return m_masterSortDescending; }
    int detailSortColumn() const { return m_detailSortColumn; }
    bool detailSortDescending() const { return m_detailSortDescending; }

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
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildControls();
    void buildToolbar();
    void applyToolbar();
    void placeFrame();
    void watchActivation();
    void platformActivation(bool active);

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

    // Events.
    void UpdateOpenCommand();
    void ShowActionsMenu(const QPoint& globalPosition);
    void restartFind(core::ListView* list);
    bool askToOpen(const QString& question);
    void openCardEditor();
    int listRow(core::ListView* list) const;
    std::int64_t keyOf(core::ListView* list, int row, int fromEnd = 0) const;
    void unloadLater();

    int m_mode;
    ModeLayout m_layout;
    int m_firstActivation = -1;
    int m_justLoaded = -1;
    QString m_queryText;
    int m_masterSortColumn = 1;
    bool m_masterSortDescending = false;
    int m_detailSortColumn = 0;
    bool m_detailSortDescending = false;
    int m_rememberedMasterRow = 0;
    int m_rememberedDetailRow = 0;
    int m_lastActivationTime = 0; // seconds since midnight
    int m_openTarget = OpenNothing;
    bool m_active = false;
    bool m_unloaded = false;
    bool m_resizing = false;
    bool m_filling = false;

    QToolBar* m_toolbar = nullptr;
    QFrame* m_frame = nullptr;
    QComboBox* m_filter = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    core::ListView* m_master = nullptr;
    core::ListView* m_detail = nullptr;
    QPointer<QMdiSubWindow> m_sub;
    QSize m_designedSize;
};

} // namespace refbooks
