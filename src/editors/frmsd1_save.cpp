// The OK command as the window runs it: its fields read from the controls, the dialogs and
// windows it opens, what the window does with the outcome, and the search of the find
// dialog.
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"
#include "okcommand.h"

#include "core/childwindowcommands.h"
#include "core/comboautocomplete.h"
#include "core/dispatcher.h"
#include "core/filllist.h"
#include "core/findinreference.h"
#include "core/frminput.h"
#include "core/globals.h"
#include "core/heapdialog.h"
#include "core/listdialogstate.h"
#include "core/windowregistry.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace editors {

using namespace detail;

namespace {

// The editor's fields as the OK command reads and changes them.
class WindowFields : public EditorFields {
public:
    explicit WindowFields(frmSD1& editor) : m_editor(editor) {}

    // Returns the first control the field has, checked in this order: line box Text1, then combo
    // (Cm1 before Cm2), then memo Text2, then Text3; a field with none of them reads as empty
    // text.
    QString text(int field) const override {
        if (const QLineEdit* e = m_editor.Text1(field))
            return e->text();
        if (const FieldCombo* c = combo(field))
            return c->currentText();
        if (const QPlainTextEdit* m = m_editor.Text2(field))
            return m->toPlainText();
        if (const QLineEdit* s = m_editor.Text3(field))
            return s->text();
        return {};
    }
    // The chosen entry, -1 when the text typed is not its text (nor that of another entry).
    int listIndex(int field) const override { return ChosenListIndex(m_editor.Cm1(field)); }
    // Only Cm1 counts here, so a field shown only by Cm2 reports no entries, and loops over its
    // items do nothing.
    int listCount(int field) const override {
        const FieldCombo* c = m_editor.Cm1(field);
        return c ? c->count() : 0;
    }
    QString itemText(int field, int position) const override {
        const FieldCombo* c = m_editor.Cm1(field);
        return c ? c->itemText(position) : QString();
    }
    // Entries keep their id as the item data; a field without Cm1 reads 0.
    std::int64_t itemData(int field, int position) const override {
        const FieldCombo* c = m_editor.Cm1(field);
        return c ? c->itemData(position).toLongLong() : 0;
    }
    // A check box maps to 1 when checked, 2 when partly checked and 0 when clear; a radio button
    // gives 1 or 0; a field with neither reads 0.
    int checkValue(int field) const override {
        if (const QCheckBox* b = m_editor.Ch1(field))
            return b->checkState() == Qt::Checked            ? 1
                   : b->checkState() == Qt::PartiallyChecked ? 2
                                                             : 0;
        if (const QRadioButton* o = m_editor.Option1(field))
            return o->isChecked() ? 1 : 0;
        return 0;
    }
    QDateTime moment(int field) const override {
        const QDateTimeEdit* d = m_editor.DT1(field);
        return d ? d->dateTime() : QDateTime();
    }
    // Writes to Text1, then Text2, then the combo's edit text; a field shown only by Text3 keeps
    // its text.
    void setText(int field, const QString& value) override {
        if (QLineEdit* e = m_editor.Text1(field))
            e->setText(value);
        else if (QPlainTextEdit* m = m_editor.Text2(field))
            m->setPlainText(value);
        else if (FieldCombo* c = combo(field))
            c->setEditText(value);
    }
    // The list changes the rules make choose nothing of their own accord.
    void insertItem(int field, int position, const QString& value, std::int64_t data) override {
        if (FieldCombo* c = m_editor.Cm1(field)) {
            // The typed text is saved first because inserting into a combo can change its current
            // entry and edit text. It is put back afterwards, with signals blocked so the window's
            // change handlers never see the insertion.
            const QString typed = c->currentText();
            const QSignalBlocker block(c);
            c->insertItem(position, value, QVariant::fromValue<qlonglong>(data));
            c->setEditText(typed);
        }
    }
    void setItemText(int field, int position, const QString& value) override {
        if (FieldCombo* c = m_editor.Cm1(field)) {
            const QSignalBlocker block(c);
            c->setItemText(position, value);
        }
    }
    // Sets both the index and the shown text, so the edit line always matches the chosen entry;
    // blocked signals keep the change rules from firing.
    void choose(int field, int position) override {
        if (FieldCombo* c = m_editor.Cm1(field)) {
            const QSignalBlocker block(c);
            c->setCurrentIndex(position);
            c->setEditText(c->itemText(position));
        }
    }
    void completeTyped(int field) override { core::ComboAutoComplete(m_editor.Cm1(field)); }
    // An absent or disabled control is skipped, and select-all applies only to line boxes.
    void focus(int field, bool selectAll) override {
        QWidget* control = m_editor.FieldControlByKind(field);
        if (!control || !control->isEnabled())
            return;
        control->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(control); e && selectAll)
            e->selectAll();
    }

private:
    // Cm1 wins when a field has both combos.
    FieldCombo* combo(int field) const {
        if (FieldCombo* c = m_editor.Cm1(field))
            return c;
        return m_editor.Cm2(field);
    }
    frmSD1& m_editor;
};

// The common parameter dialog set up to choose one entry of a list; nothing when it was
// cancelled, -1 when it was confirmed without a choice.
std::optional<std::int64_t> chooseInDialog(QWidget* parent, const QString& title,
                                           const QString& frameTitle, int list,
                                           std::int64_t leaveOut) {
    core::HeapDialog<core::FrmInput> dialog(1, parent);
    dialog->setWindowTitle(title);
    dialog->Frame2->setTitle(frameTitle);
    dialog->Frame2->show();
    dialog->Frame1->hide();
    dialog->bPrint->setText(QStringLiteral("OK"));
    core::FillList(dialog->Cm1, list);
    // Goes backwards so a removal never shifts a position still to be visited. For example, with
    // id leaveOut at positions 1 and 3, position 3 goes first and position 1 is still where it
    // was.
    for (int p = dialog->Cm1->count() - 1; p >= 0; --p)
        if (dialog->Cm1->itemData(p).toLongLong() == leaveOut)
            dialog->Cm1->removeItem(p);
    // The first remaining entry is preselected; an empty list leaves nothing chosen.
    if (dialog->Cm1->count() > 0)
        dialog->Cm1->setCurrentIndex(0);
    core::Globals& g = core::globals();
    // The global ChangedFlag is saved, zeroed for the dialog and restored afterwards. Only the
    // value -1 left by the dialog counts as confirmed. ChosenId is reset to -1 so that a
    // confirmation without a choice cannot return an id from an earlier run.
    const int changed = g.ChangedFlag;
    core::listState().ChosenId = -1;
    g.ChangedFlag = 0;
    dialog.exec();
    const bool confirmed = g.ChangedFlag == -1;
    g.ChangedFlag = changed;
    if (!confirmed)
        return std::nullopt;
    return core::listState().ChosenId;
}

// A number that maps to no window mode opens nothing.
void openBook(int mode) {
    if (const auto windowMode = core::ModeFromNumber(mode))
        core::OpenWindowByMode(core::OpenRequest(*windowMode));
}

} // namespace

OkResult frmSD1::Ok_Click() {
    // Refused before loading ends, and while unloading unless EditorMode is 40.
    if (!m_loaded || (m_unloading && EditorMode != 40))
        return OkResult::Refused;
    const OkResult result = SaveRecord();
    switch (result) {
    // On a save, the global ChangedFlag is set to -1 and the window closes as accepted. When the
    // run closes without saving, it closes as rejected. Both cases clear Modified first.
    case OkResult::Saved:
        core::globals().ChangedFlag = -1;
        Modified = false;
        unload(QDialog::Accepted);
        break;
    case OkResult::ClosedUnsaved:
        Modified = false;
        unload(QDialog::Rejected);
        break;
    // A search keeps the window; runSearch hides it.
    case OkResult::Search:
        Guarded([this] { runSearch(); });
        break;
    case OkResult::Refused:
        break;
    }
    return result;
}

OkResult frmSD1::SaveRecord() {
    // Without a database nothing is read and the command is refused.
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return OkResult::Refused;
    WindowFields fields(*this);
    SaveRun run(*this, request(), fields, *database);
    // The hooks let the shared OK command ask the user, open windows and mark changes without
    // knowing this window. Here the id leaveOut is taken out of list 1 before the choice.
    run.hooks.chooseEaterType = [this](std::int64_t leaveOut) {
        return chooseInDialog(this,
                              QStringLiteral("Добавление (копирование) типа довольствующихся"),
                              QStringLiteral("Выберите тип довольствующегося:"), 1, leaveOut);
    };
    run.hooks.openBook = openBook;
    run.hooks.markModified = [this] { MarkModified(); };
    planmenu::PlanCopyHooks plans;
    // The status and target are stored in the shared list state before the list 61 dialog opens.
    plans.choosePlanMenu = [this](std::int64_t target, std::int64_t status) {
        core::ListDialogState& lists = core::listState();
        lists.PlanMenuStatus = status;
        lists.TargetPlanMenuId = target;
        return chooseInDialog(this, QStringLiteral("Выбор плана-меню"), QString(), 61, 0);
    };
    // The plan copy opens the same book as openBook(3).
    plans.openEaterTypes = [] { openBook(3); };
    const OkResult result = RunOkCommand(run, plans);
    // The card editor that opened a recipe line shows its card's new composition.
    if (run.recalculatedCardId != 0) {
        handBack().ComputedCompositionCardId = run.recalculatedCardId;
        handBack().ComputedComposition = run.recalculatedComposition;
    }
    return result;
}

// Looks for the first other loaded window whose caption equals the stored search caption, then
// shows and focuses it.
void frmSD1::runSearch() {
    core::FindState& s = core::findState();
    QWidget* window = nullptr;
    for (QWidget* w : core::LoadedWindows())
        if (w != this && core::WindowCaption(w) == s.SearchWindowCaption) {
            window = w;
            break;
        }
    if (window) {
        s.SearchWindow = window;
        core::ShowModeless(window);
        core::GiveFocus(window);
    }
    // The window hides even when no target window was found.
    hide();
    // The search text is stored before the choices are checked, so it stays stored even when the
    // search stops for lack of a choice.
    s.SearchText = text(0);
    // Fields 2 and 3 hold the searched field and direction; if either has no chosen id, no options
    // are stored and nothing is searched.
    const auto field = chosenId(2);
    const auto direction = chosenId(3);
    if (!field || !direction)
        return;
    // Options go in the order field, direction, box 5, box 4; a missing check box counts as 0.
    s.SearchOptions = {static_cast<int>(*field), static_cast<int>(*direction),
                       Ch1(5) && Ch1(5)->isChecked() ? 1 : 0,
                       Ch1(4) && Ch1(4)->isChecked() ? 1 : 0};
    // Only a window that implements FindTarget is searched. The search starts from the stored
    // FindPosition.
    auto* target = dynamic_cast<core::FindTarget*>(window);
    if (!target)
        return;
    core::FindInReference(target->findList(), target->findSections(), s.SearchText,
                          s.SearchOptions[0], s.SearchOptions[1], s.SearchOptions[2],
                          s.SearchOptions[3], s.FindPosition);
}

} // namespace editors
