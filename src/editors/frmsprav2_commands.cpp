// The technological card window: its lists and the commands on their rows.
#include "frmsprav2.h"

#include "cardchecks.h"
#include "cardcomposition.h"
#include "carddeletion.h"
#include "cardlists.h"
#include "cardtables.h"
#include "editorvalues.h"
#include "fieldcontrols.h"
#include "frmedittech.h"
#include "saverun.h"

#include "calc/recalcafterchange.h"
#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/dispatcher.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace editors {

namespace {

// Empties the list, then adds one row per line, keyed by that line's text in the id column. It
// bolds the columns the line names and colours column 1 of heading lines. The ingredients pass a
// default QColor here.
void fillList(core::ListView* list, const std::vector<CardListLine>& lines, int idColumn,
              const QColor& headingColour) {
    core::ListModel* model = list->listModel();
    model->clearRows();
    for (const CardListLine& line : lines) {
        const int row = model->appendRow(line.cells.value(idColumn), line.cells);
        for (int column : line.bold)
            model->setBold(row, column, true);
        if (line.heading)
            model->setColour(row, 1, headingColour);
    }
}

// Any std::exception from the reader is logged and turned into an empty vector. A failed read
// therefore leaves the list cleared instead of breaking the fill or the command that asked for it.
template <class Read> std::vector<CardListLine> readLines(Read&& read) {
    try {
        return read();
    } catch (const std::exception& e) {
        // A list that cannot be read stays empty; nothing is reported.
        core::LogSwallowedError(QStringLiteral("FrmSprav2"), e);
        return {};
    }
}

} // namespace

// Both lists are cleared first, so a card that is not yet stored shows two empty lists. The
// outputs are refilled from here as well, which makes this the call for refreshing the whole
// window.
void FrmSprav2::FillIngredientList() {
    m_ingredients->listModel()->clearRows();
    m_outputs->listModel()->clearRows();
    if (m_state.cardId == 0)
        return;
    db::Database& database = *core::CurrentDatabase();
    fillList(m_ingredients, readLines([&] { return IngredientLines(database, m_state.cardId); }),
             IngredientIdColumn, QColor());
    // Only a positive id refills the outputs; a negative nonzero id fills the ingredients and
    // leaves the outputs cleared.
    if (m_state.cardId > 0)
        FillOutputsList();
}

void FrmSprav2::FillOutputsList() {
    m_outputs->listModel()->clearRows();
    if (m_state.cardId == 0)
        return;
    db::Database& database = *core::CurrentDatabase();
    // Headings in the colour of an active window's title.
    fillList(m_outputs, readLines([&] { return OutputLines(database, m_state.cardId); }),
             OutputIdColumn, palette().color(QPalette::Active, QPalette::Highlight));
}

// A linear scan that selects the first row whose id column matches. When no row matches, the
// selection is left as it was.
void FrmSprav2::selectRowOfId(core::ListView* list, std::int64_t id) {
    const int idColumn = list == m_ingredients ? IngredientIdColumn : OutputIdColumn;
    for (int row = 0; row < list->rowCount(); ++row)
        if (ListRowId(list->text(row, idColumn)) == id) {
            list->selectRow(row);
            return;
        }
}

// Returns nullptr while the focus is outside both lists, and callers such as AddRow then do
// nothing.
core::ListView* FrmSprav2::focusedList() const {
    QWidget* focused = focusWidget();
    if (focused == m_ingredients)
        return m_ingredients;
    if (focused == m_outputs)
        return m_outputs;
    return nullptr;
}

core::ListView* FrmSprav2::otherList(core::ListView* list) const {
    return list == m_ingredients ? m_outputs : m_ingredients;
}

std::int64_t FrmSprav2::selectedRowId(core::ListView* list) const {
    const int row = list->currentRow();
    if (row < 0)
        return 0;
    return ListRowId(list->text(row, list == m_ingredients ? IngredientIdColumn : OutputIdColumn));
}

void FrmSprav2::Toolbar1_ButtonClick(QAction* button) {
    if (!button)
        return;
    // The buttons carry no caption of their own.
    core::WriteLog(QStringLiteral("Кнопка тулбара  (") + windowTitle() + QLatin1Char(')'));
    // With neither list focused, edit, copy and delete act on the outputs list.
    core::ListView* current = focusedList() == m_ingredients ? m_ingredients : m_outputs;
    const QString key = button->objectName();
    if (key == QLatin1String("keyAdd")) {
        AddRow();
    } else if (key == QLatin1String("keyEdit")) {
        EditRow(current);
    } else if (key == QLatin1String("keyCopy")) {
        CopyRow(current);
    } else if (key == QLatin1String("keyDel")) {
        // The toolbar deletes only with a positive current id. The Delete key reaches
        // DeleteCardRows without this test and relies on the selection there.
        if (selectedRowId(current) > 0)
            DeleteCardRows(current);
    } else if (key == QLatin1String("keyMemo")) {
        // Acts only when the focused widget is one of the Text2 memos; its "field" property gives
        // the index.
        QWidget* focused = focusWidget();
        if (focused && focused->property("array").toString() == Text2Array)
            Text2_DblClick(focused->property("field").toInt());
    }
}

void FrmSprav2::AddRow() {
    // The card must be stored with no pending edits; the guard may save it on the spot and then
    // let the command go on.
    if (!RequireSavedCard(false, false))
        return;
    if (core::ListView* list = focusedList())
        OpenRowEditor(list, 0, 0);
}

void FrmSprav2::EditRow(core::ListView* list) {
    if (!RequireSavedCard(false, false) || list->rowCount() == 0)
        return;
    // No current row gives id 0, and nothing opens.
    if (const std::int64_t id = selectedRowId(list); id > 0)
        OpenRowEditor(list, id, 0);
}

void FrmSprav2::CopyRow(core::ListView* list) {
    if (!RequireSavedCard(false, false))
        return;
    if (list->rowCount() == 0) {
        prompt::warning(QStringLiteral("Нет строк для копирования!"));
        return;
    }
    // CopyFlag -1 asks the row editor for a copy of the selected row.
    if (const std::int64_t id = selectedRowId(list); id > 0)
        OpenRowEditor(list, id, -1);
}

// On an empty list a double click opens the editor for a new row instead of editing.
void FrmSprav2::ListDoubleClick(core::ListView* list) {
    if (!RequireSavedCard(false, false))
        return;
    if (list->rowCount() > 0)
        EditRow(list);
    else
        OpenRowEditor(list, 0, 0);
}

// An ingredient row gets the card as SecondPresetId, while an output row gets it as ParentId and
// PresetItemId. The editor runs modally, and its result and the globals it set are read
// afterwards. The composition and cost are then reread from the database and the activation runs,
// so the window shows what the row's save left behind.
void FrmSprav2::OpenRowEditor(core::ListView* list, std::int64_t recordId, int copyFlag) {
    const bool ingredients = list == m_ingredients;
    core::OpenRequest request(ingredients ? core::WindowMode::RecipeLines
                                          : core::WindowMode::DishOutputs);
    request.RecordId = recordId;
    request.CopyFlag = copyFlag;
    if (ingredients) {
        request.SecondPresetId = m_state.cardId;
    } else {
        request.ParentId = m_state.cardId;
        request.PresetItemId = m_state.cardId;
    }
    // The editor keeps the row with this card and leaves its recalculated composition.
    request.FromCardWindow = -1;
    std::unique_ptr<QWidget> editor(core::CreateWindowFor(QStringLiteral("frmSD1"), request));
    if (auto* dialog = qobject_cast<QDialog*>(editor.get())) {
        CardDialogRunner()(*dialog);
        if (const auto* opened = dynamic_cast<const core::OpenedWindow*>(dialog)) {
            const core::WindowResult& result = opened->result();
            // A composition computed for another card is ignored.
            if (result.ComputedCompositionCardId == m_state.cardId)
                m_computed = result.ComputedComposition;
        }
    }
    editor.reset();
    const core::Globals& g = core::globals();
    m_recordId = g.RecordId;
    // Only -1 is copied. A later editor that returns any other flag does not clear an earlier -1.
    if (g.ChangedFlag == -1)
        m_changedFlag = -1;
    // Saving a line may have recalculated the card's composition and cost.
    reloadComposition(false);
    if (QLineEdit* cost = Text1(CardCostField)) {
        // Loading is set around the cost so that the refreshed value is not taken as a user edit.
        Loading = true;
        cost->setText(
            FieldText(core::LookupValue(QStringLiteral("SELECT cost FROM card_recipes WHERE id=?"),
                                        QStringLiteral("cost"), {IdValue(m_state.cardId)})));
        Loading = false;
    }
    m_lastEditedIngredient = ingredients;
    // The activation runs directly here and sees m_computed and m_lastEditedIngredient.
    Form_Activate();
}

// The weight is replaced, and its tag reset, only when the stored row has one. The amounts are
// always refilled; the losses only when withLosses is true.
void FrmSprav2::reloadComposition(bool withLosses) {
    const CardCompositionTexts stored =
        ReadCardComposition(*core::CurrentDatabase(), m_state.cardId, m_entries);
    Loading = true;
    if (stored.weight) {
        m_weight->setText(*stored.weight);
        SetControlTag(m_weight, *stored.weight);
    }
    Loading = false;
    fillBoxes(m_amounts, stored.amounts);
    if (withLosses)
        fillBoxes(m_losses, stored.losses);
}

void FrmSprav2::ListKeyCommand(int keyCode, int shift, core::ListView* list) {
    // Any modifier turns the key into a no-op; the event filter still consumes it.
    if (shift != 0)
        return;
    switch (keyCode) {
    case Qt::Key_Insert:
        AddRow();
        break;
    case KeyEnter:
        EditRow(list);
        break;
    case Qt::Key_F9:
        CopyRow(list);
        break;
    case KeyDelete:
        DeleteCardRows(list);
        break;
    case KeyEscape:
        // Esc hands the focus to the other list, so it toggles between the two.
        otherList(list)->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

// Shows the 1-based current row. For example, the third of 10 rows with two selected gives
// "Строка: 3. Всего строк: 10. Выделено строк: 2." An empty list shows nothing.
void FrmSprav2::ShowListStatus(core::ListView* list) {
    const int rows = list->rowCount();
    if (rows == 0)
        return;
    const int selected = static_cast<int>(list->selectionModel()->selectedRows().size());
    core::ShowStatusText(QStringLiteral("Строка: ") + QString::number(list->currentRow() + 1) +
                         QStringLiteral(". Всего строк: ") + QString::number(rows) +
                         QStringLiteral(". Выделено строк: ") + QString::number(selected) +
                         QLatin1Char('.'));
}

void FrmSprav2::Text2_DblClick(int index) {
    QPlainTextEdit* memo = Text2(index);
    if (!memo)
        return;
    core::HeapDialog<frmEditTech> editor(memo->toPlainText(), this);
    CardDialogRunner()(*editor.get());
    // The dialog can be gone after running, and then nothing is written back.
    if (!editor)
        return;
    // The text comes back unless the user discarded the editing.
    if (const std::optional<QString>& kept = editor->keptText()) {
        memo->setPlainText(*kept);
        memo->setFocus(Qt::OtherFocusReason);
    }
}

// The rows to delete are the selected ones, each carrying its row index, its id and its name
// column (2 for ingredients, 1 for outputs). A card that is not stored is saved by the guard, but
// the deletion must be asked for again.
void FrmSprav2::DeleteCardRows(core::ListView* list) {
    if (!RequireSavedCard(true, false) || list->rowCount() == 0)
        return;
    const bool ingredients = list == m_ingredients;
    const int idColumn = ingredients ? IngredientIdColumn : OutputIdColumn;
    std::vector<SelectedCardRow> rows;
    const QItemSelectionModel* selection = list->selectionModel();
    for (int row = 0; row < list->rowCount(); ++row)
        if (selection->isRowSelected(row, QModelIndex()))
            rows.push_back({row, list->text(row, idColumn), list->text(row, ingredients ? 2 : 1)});
    if (rows.empty())
        return;
    const CardRowDeletion run = editors::DeleteCardRows(
        *core::CurrentDatabase(), ingredients ? CardList::Ingredients : CardList::Outputs,
        m_state.cardId, rows, [this] {
            core::ShowStatusText(QStringLiteral("Идет удаление строк..."));
            MarkModified();
        });
    // The focus returns to the list even when the deletion was declined.
    list->setFocus(Qt::OtherFocusReason);
    if (!run.confirmed)
        return;
    // A deletion that touched the composition offers a recalculation. The losses are reread too,
    // because that recalculation can change them.
    if (run.recalcCardId != 0) {
        calc::AskRecalcCard(run.recalcCardName, run.recalcCardId, true);
        // The composition shown is read again whatever the answer was.
        reloadComposition(true);
    }
    if (run.deleted > 0) {
        m_changedFlag = -1;
        // Refilling the ingredients also refills the outputs, because FillIngredientList clears
        // both.
        if (ingredients)
            FillIngredientList();
        else
            FillOutputsList();
        // The selection moves to the first deleted position, clamped to the new last row. For
        // example, firstIndex 4 with 3 rows left selects row 2. An emptied list gives -1, and
        // nothing is selected.
        const int first = std::min(run.firstIndex, list->rowCount() - 1);
        if (first >= 0)
            list->selectRow(first);
    }
    core::ShowStatusText(QStringLiteral("Удалено строк: ") + QString::number(run.deleted));
}

// Keys, key releases and double clicks of both lists come through here, as do double clicks on
// memo widgets. Unhandled events go on to CardForm.
bool FrmSprav2::eventFilter(QObject* watched, QEvent* event) {
    for (core::ListView* list : {m_ingredients, m_outputs}) {
        if (!list)
            continue;
        if (watched == list && event->type() == QEvent::KeyPress) {
            auto* e = static_cast<QKeyEvent*>(event);
            const int key = KeyCodeOf(e);
            const int shift = ShiftOf(e);
            // The window sees its keys before the list: Ctrl+Enter saves and closes, Esc
            // closes; a window that stays open lets Esc move on to the other list.
            if ((key == KeyEnter && shift == ShiftCtrl) || (key == KeyEscape && shift == 0)) {
                core::RunGuarded(QStringLiteral("FrmSprav2.Form_KeyDown"),
                                 [&] { formKeyDown(key, shift, QString(), -1); });
                // The window's handler may have closed or hidden the window; only a window still
                // on show passes Esc on to the list command.
                if (key == KeyEscape && isVisible())
                    core::RunGuarded(QStringLiteral("FrmSprav2.ListKeyCommand"),
                                     [&] { ListKeyCommand(key, shift, list); });
                return true;
            }
            // These keys are consumed even with a modifier held, and ListKeyCommand then ignores
            // them. For example, Shift+Insert never reaches the list.
            static const std::vector<int> commandKeys = {Qt::Key_Insert, KeyEnter, Qt::Key_F9,
                                                         KeyDelete, KeyEscape};
            if (std::find(commandKeys.begin(), commandKeys.end(), key) == commandKeys.end())
                return false;
            core::RunGuarded(QStringLiteral("FrmSprav2.ListKeyCommand"),
                             [&] { ListKeyCommand(key, shift, list); });
            return true;
        }
        if (watched == list && event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The status follows arrow moves on release, after the current row has changed. The
            // event still reaches the list.
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                core::RunGuarded(QStringLiteral("ShowListStatus"), [&] { ShowListStatus(list); });
            return false;
        }
        if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            core::RunGuarded(QStringLiteral("FrmSprav2.DblClick"), [&] { ListDoubleClick(list); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("memoField").isValid()) {
        const int field = watched->property("memoField").toInt();
        core::RunGuarded(QStringLiteral("Text2_DblClick"), [&] { Text2_DblClick(field); });
        return true;
    }
    return CardForm::eventFilter(watched, event);
}

} // namespace editors
