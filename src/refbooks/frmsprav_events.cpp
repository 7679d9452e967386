// The reference-book window's answers to the user: clicks, keys, the toolbar and the menu.
#include "frmsprav.h"

#include "listrules.h"

#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "core/mainmenuitems.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

namespace refbooks {

// Does nothing when the list is empty or has no current row. Otherwise it passes the 1-based
// number of the current row and the row count. It also passes the count of selected rows, but only
// when the list allows several rows to be selected. For example, a current row 0 of 5 in single
// selection gives RowStatusText(1, 5, nullopt).
void frmSprav::ShowRowStatus(core::ListView* list) {
    const int rows = list->rowCount();
    if (rows == 0)
        return;
    const int current = list->currentRow();
    if (current < 0)
        return;
    const bool several = list->selectionMode() == QAbstractItemView::ExtendedSelection ||
                         list->selectionMode() == QAbstractItemView::MultiSelection;
    const int selected = static_cast<int>(list->selectionModel()->selectedRows().size());
    core::ShowStatusText(
        RowStatusText(current + 1, rows, several ? std::optional(selected) : std::nullopt));
}

// The next find round starts at current + 1, so a current row 3 gives 4. With no current row, the
// start kept in the find state is used again.
void frmSprav::restartFind(core::ListView* list) {
    const int current = list->currentRow();
    const long start = current >= 0 ? current + 1 : core::findState().FindStart;
    core::RestartFindRound(start);
}

void frmSprav::Спр_Click() {
    ShowRowStatus(m_master);
    const int current = m_master->currentRow();
    // The row is stored 1-based (row 0 becomes 1). Clicks that arrive while the window is being
    // activated leave the remembered row as it was.
    if (core::globals().ActivationInProgress == 0 && current >= 0)
        m_rememberedMasterRow = current + 1;
    restartFind(m_master);
}

// In the listed modes the detail list is refilled for the clicked row. Every click also brings
// back a summary panel that had hidden itself; this does nothing when there is no panel.
void frmSprav::Спр_ItemClick(int row) {
    if (m_mode == 2 || m_mode == 4 || m_mode == 5 || m_mode == 8 || m_mode == 14 || m_mode == 15 ||
        m_mode == 19)
        FillDetailList(row);
    revealSummaryPanel();
}

bool frmSprav::askToOpen(const QString& question) {
    // The default button is No, so the other window opens only on an explicit Yes.
    return prompt::question(question, prompt::Buttons::YesNo, prompt::Answer::No,
                            prompt::Icon::Warning) == prompt::Answer::Yes;
}

// The technological card of the dish chosen in the master list, in the card editor.
void frmSprav::openCardEditor() {
    // With no selected master row nothing opens. The dish key, the filter's category and a cleared
    // copy flag go to the editor through m_next.
    const int row = selectedRow(m_master);
    if (row < 0)
        return;
    m_next.CurrentCardId = keyOf(m_master, row);
    m_next.CardCategoryId = filterId();
    m_next.CopyFlag = 0;
    OpenRecordEditor(m_master);
}

void frmSprav::Спр_DblClick() {
    // The listing rules turn the window's mode into the single action a double-click on the master
    // list takes.
    switch (DoubleClickOnMaster(m_mode)) {
    case MasterDoubleClick::OpenCardEditor:
        openCardEditor();
        return;
    case MasterDoubleClick::AskOpenProducts:
        if (!askToOpen(QStringLiteral(
                "Продукты редактируются в справочнике продуктов. Открыть справочник?")))
            return;
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::Products));
        return;
    case MasterDoubleClick::AskOpenCards:
        if (!askToOpen(QStringLiteral(
                "Блюда редактируются в справочнике технологических карт. Открыть справочник?")))
            return;
        // Both windows list the dish categories: the cards open on the one chosen here.
        settings::SaveSetting(settings::SectionUser, RememberedFilterKey(32),
                              QString::number(m_filter->currentIndex()));
        core::OpenWindowByMode(core::OpenRequest(core::WindowMode::TechnologicalCards));
        return;
    case MasterDoubleClick::Nothing:
        return;
    case MasterDoubleClick::AddOrEdit:
        // An empty master list gets a new record; otherwise the selected record is edited after
        // its checks.
        if (m_master->rowCount() == 0)
            AddRecord();
        else
            EditRecordChecks(m_master);
        return;
    }
}

void frmSprav::Спр_ColumnClick(int column) {
    // Meals, planned days and norms keep their query order. Columns below 2 never sort.
    if (m_mode == 7 || m_mode == 31 || m_mode == 8 || column < 2)
        return;
    // Clicking the same column again flips the direction; a new column keeps the current
    // direction.
    if (column == m_masterSortColumn)
        m_masterSortDescending = !m_masterSortDescending;
    m_masterSortColumn = column;
    // The column is 1-based against the layout, so column 3 reads columns[2]. A column without a
    // sort kind is remembered, but the list is not re-sorted.
    const auto& columns = m_layout.master.columns;
    if (column - 1 < static_cast<int>(columns.size()) &&
        columns[static_cast<std::size_t>(column - 1)].sortKind)
        sortList(m_master, m_masterSortColumn, m_masterSortDescending, m_layout.master);
}

void frmSprav::Спр2_Click() {
    ShowRowStatus(m_detail);
    const int current = m_detail->currentRow();
    if (current < 0)
        return;
    // Stored 1-based, as for the master list. Only modes 2 and 4 let a detail line open a dish or
    // product.
    m_rememberedDetailRow = current + 1;
    if (m_mode == 2 || m_mode == 4)
        UpdateOpenCommand();
}

void frmSprav::Спр2_DblClick() {
    // In mode 2 the detail line leads to the card editor of the dish chosen in the master list.
    if (m_mode == 2) {
        openCardEditor();
        return;
    }
    // In mode 8 a double-click on the detail list edits the master norm, or adds one when there is
    // none.
    if (m_mode == 8) {
        if (m_master->rowCount() > 0)
            EditRecordChecks(m_master);
        else
            AddRecord();
        return;
    }
    // Other modes need a master record to hang detail lines on. An empty detail list gets a new
    // line; otherwise the selected line is edited.
    if (m_master->rowCount() == 0)
        return;
    if (m_detail->rowCount() > 0)
        EditRecordChecks(m_detail);
    else
        AddRecord();
}

void frmSprav::Спр2_ColumnClick(int column) {
    // Modes 2, 4 and 5 show their detail lines in query order, so header clicks are ignored.
    if (m_mode == 2 || m_mode == 4 || m_mode == 5 || column < 2)
        return;
    if (column == m_detailSortColumn)
        m_detailSortDescending = !m_detailSortDescending;
    m_detailSortColumn = column;
    const auto& columns = m_layout.detail.columns;
    if (column - 1 < static_cast<int>(columns.size()) &&
        columns[static_cast<std::size_t>(column - 1)].sortKind)
        sortList(m_detail, m_detailSortColumn, m_detailSortDescending, m_layout.detail);
}

bool frmSprav::HandleListKey(int key, bool anyModifier, bool fromDetail) {
    // The command depends on the mode, the key, whether Shift, Ctrl or Alt is held and which list
    // had the key. The return value tells the event filter whether to swallow the key.
    switch (CommandForKey(m_mode, key, anyModifier, fromDetail)) {
    case ListCommand::None:
        return false;
    case ListCommand::Add:
        AddRecord();
        return true;
    case ListCommand::EditMaster:
        EditRecordChecks(m_master);
        return true;
    case ListCommand::EditDetail:
        EditRecordChecks(m_detail);
        return true;
    case ListCommand::CopyMaster:
        CopyRecordChecks(m_master);
        return true;
    case ListCommand::DeleteMaster:
        DeleteSelectedRows(m_master);
        return true;
    case ListCommand::DeleteDetail:
        DeleteSelectedRows(m_detail);
        return true;
    case ListCommand::FocusDetail:
        m_detail->setFocus();
        return true;
    case ListCommand::FocusMaster:
        m_master->setFocus();
        return true;
    case ListCommand::FocusFilter:
        m_filter->setFocus();
        return true;
    }
    // A command value outside the listed cases counts as unhandled.
    return false;
}

// What the selected detail line opens follows the kind its fill gave the row.
void frmSprav::UpdateOpenCommand() {
    const int row = m_detail->currentRow();
    if (row < 0)
        return;
    // The kind comes from the model's source row, as the fill stored it, so it still holds when
    // the view is sorted.
    const int kind = m_detail->listModel()->rowKind(m_detail->sourceRow(row));
    m_openTarget = kind;
    // The kind is kept in the window and also published globally; GoToDish and openIngredient read
    // the global copy.
    core::globals().OpenTargetKind = kind;
    const bool opens = kind != OpenNothing;
    // The find button and its separator are enabled only when the line opens something.
    for (const char* key : {"keyFind", "keySepF"})
        if (QAction* a = button(QString::fromLatin1(key)))
            a->setEnabled(opens);
    if (QAction* find = button(QStringLiteral("keyFind"))) {
        // The tooltip changes only for the dish and product kinds; any other kind keeps the
        // previous text.
        if (kind == OpenDish)
            find->setToolTip(QStringLiteral("Открыть блюдо"));
        else if (kind == OpenProduct)
            find->setToolTip(QStringLiteral("Открыть продукт"));
    }
    core::SetMainItemVisible(QStringLiteral("mnuDS0"), opens);
    // mnuDS00 is shown whatever the kind; mnuDS0 follows whether the line opens anything.
    core::SetMainItemVisible(QStringLiteral("mnuDS00"), true);
}

void frmSprav::ShowActionsMenu(const QPoint& globalPosition) {
    // Mode 2 shows no actions menu on a right click.
    if (m_mode != 2)
        core::PopupMainMenu(QStringLiteral("mnuDeySpr"), globalPosition);
}

bool frmSprav::eventFilter(QObject* watched, QEvent* event) {
    // The toolbar's events are never consumed.
    if (watched == static_cast<QObject*>(m_toolbar)) {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize ||
            event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { placeFrame(); });
        return false;
    }
    const bool master = watched == m_master || watched == m_master->viewport();
    const bool detail = watched == m_detail || watched == m_detail->viewport();
    // Return or Enter without modifiers in the filter moves to the master list and is swallowed.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            m_master->setFocus();
            return true;
        }
        return false;
    }
    if (!master && !detail)
        return QWidget::eventFilter(watched, event);
    core::ListView* list = master ? m_master : m_detail;
    bool handled = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Mouse clicks reach the list's viewport, so only left-button releases there count.
        if (mouse->button() != Qt::LeftButton || watched != list->viewport())
            break;
        // A release over empty space gives an invalid index: Спр_Click still runs, but no item
        // click follows.
        const QModelIndex index = list->indexAt(mouse->position().toPoint());
        core::RunGuarded(master ? QStringLiteral("Спр_Click") : QStringLiteral("Спр2_Click"),
                         [this, master, index] {
                             if (master) {
                                 Спр_Click();
                                 if (index.isValid())
                                     Спр_ItemClick(index.row());
                             } else {
                                 Спр2_Click();
                             }
                         });
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A right press shows the menu but is not consumed, so the list still handles the press
        // itself.
        if (mouse->button() == Qt::RightButton && watched == list->viewport())
            ShowActionsMenu(mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == list->viewport())
            core::RunGuarded(master ? QStringLiteral("Спр_DblClick")
                                    : QStringLiteral("Спр2_DblClick"),
                             [this, master] { master ? Спр_DblClick() : Спр2_DblClick(); });
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        // In mode 8, Up and Down in the master list skip the key commands and are left to the
        // list's own navigation.
        if (master && m_mode == 8 && arrow)
            break;
        // The lambda captures by reference because it writes handled. The modifiers are masked to
        // Shift, Ctrl and Alt, so only these make anyModifier true.
        core::RunGuarded(QStringLiteral("HandleListKey"), [&] {
            handled = HandleListKey(key->key(),
                                    key->modifiers() &
                                        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
                                    detail);
        });
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Status and find start are refreshed once the arrow key is released, after the list has
        // moved its current row. Auto-repeated releases are skipped.
        if ((key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || key->isAutoRepeat())
            break;
        core::RunGuarded(QStringLiteral("KeyUp"), [this, master] {
            if (master) {
                ShowRowStatus(m_master);
                restartFind(m_master);
            } else {
                ShowRowStatus(m_detail);
                if (m_mode == 2 || m_mode == 4)
                    UpdateOpenCommand();
            }
        });
        break;
    }
    default:
        break;
    }
    // A key press that mapped to a command stops here; every other event goes on to the base
    // filter.
    return handled || QWidget::eventFilter(watched, event);
}

} // namespace refbooks
