// The technological card window: its save, the guard of the row commands, the
// recalculation, the paging of the boxes and what leaving a box of the card's own does.
#include "frmsprav2.h"

#include "cardchecks.h"
#include "cardcomposition.h"
#include "cardentry.h"
#include "fieldcontrols.h"
#include "fieldwidgets.h"
#include "numberentry.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "prompt/prompt.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace editors {

// Starts with both flags cleared, so a failed or cancelled save reports neither completion nor a
// written row. The origin tells SaveCard whether a picker opened the card and for which eater
// type.
void FrmSprav2::Ok_Click() {
    m_saveCompleted = false;
    m_rowWritten = false;
    CardOrigin origin;
    origin.fromPicker = request().CardEditorFromPicker != 0;
    origin.pickerEaterTypeId = request().PickerEaterTypeId;
    m_state.changed = Changed;
    const CardSaveResult result =
        SaveCard(*core::CurrentDatabase(), m_fields, m_entries, inputs(), m_state, origin);
    if (!result.saved())
        return;
    // saveForGuard reads this flag to learn whether the card's row now exists.
    m_rowWritten = result.rowWritten;
    Changed = true;
    // FillIngredientList refreshes both lists.
    if (result.rowsAdded)
        FillIngredientList();
    m_changedFlag = -1;
    core::Globals& g = core::globals();
    g.SelectNewCardCategory = 0;
    g.SelectNewCardRow = 0;
    // The saved texts become the baseline, so later changes are measured against them.
    rememberSavedValues();
    setCardTitle();
    m_saveCompleted = true;
}

// Asterisks are stripped from the name, because RequireSavedCard reads a trailing '*' in the title
// as the mark of unsaved data.
void FrmSprav2::setCardTitle() {
    const int field = m_fields.FieldIndexByCaption(QStringLiteral("Наименование"));
    QString name = inputs().text(field);
    name.remove(QLatin1Char('*'));
    setWindowTitle(QStringLiteral("Технологическая карта: ") + name);
}

// Line edits and memos are tagged with their text, while combos are tagged with their current
// index as text.
void FrmSprav2::rememberSavedValues() {
    // What is saved is what a later change is measured against, so that typing the old value
    // back is a change too.
    for (QWidget* control : m_controls) {
        if (auto* e = qobject_cast<QLineEdit*>(control))
            SetControlTag(e, e->text());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
            SetControlTag(m, m->toPlainText());
        else if (auto* c = qobject_cast<FieldCombo*>(control))
            SetControlTag(c, QString::number(c->currentIndex()));
    }
    for (const BoxPages* pages : {&m_amounts, &m_losses})
        for (QLineEdit* box : pages->boxes)
            SetControlTag(box, box->text());
    SetControlTag(m_weight, m_weight->text());
}

// Ok_Click sets m_rowWritten only on a successful save, so a failed save answers false.
bool FrmSprav2::saveForGuard() {
    m_rowWritten = false;
    Ok_Click();
    return m_rowWritten;
}

// With no '*' in the title, a stored card passes at once, while a new or copied card is refused
// and the focus goes to its number field. With a '*', an unstored card is saved. A deletion is
// then refused anyway, and anything else passes if the row was written. A stored card with edits
// passes when allowUnsaved is true; otherwise it is saved, and a deletion is still refused.
bool FrmSprav2::RequireSavedCard(bool forDeletion, bool allowUnsaved) {
    const bool notStored = m_state.cardId == 0 || m_state.copyMode;
    if (!windowTitle().endsWith(QLatin1Char('*'))) {
        if (!notStored)
            return true;
        prompt::warning(
            QStringLiteral("Необходимо сначала заполнить поля для технологической карты."));
        focusBox(Text1(CardNumberField));
        return false;
    }
    if (notStored) {
        if (forDeletion) {
            prompt::information(QStringLiteral(
                "Карта не сохранена, сохраните карту и повторите действие удаления."));
            saveForGuard();
            return false;
        }
        prompt::information(QStringLiteral("Необходимо сохранить карту."));
        return saveForGuard();
    }
    if (allowUnsaved)
        return true;
    prompt::information(QStringLiteral("Есть несохраненные данные, необходимо сохранить карту."));
    const bool stored = saveForGuard();
    return stored && !forDeletion;
}

void FrmSprav2::cmdCallc_Click() {
    // Edits may stay pending here; only an unstored card blocks the recalculation.
    if (!RequireSavedCard(false, true))
        return;
    const int grams = RecalculationWeight(m_weight->text());
    const auto values =
        RecalculatedComposition(*core::CurrentDatabase(), m_state.cardId, m_entries, grams);
    // Not loading: a box that now differs from its loaded value marks the card changed.
    for (std::size_t k = 0; k < values.size(); ++k)
        if (values[k])
            if (QLineEdit* box = TextH(static_cast<int>(k)))
                box->setText(*values[k]);
}

// Index 1 passes true to turn; any other index passes false.
void FrmSprav2::Cmd2_Click(int index) {
    m_losses.turn(index == 1);
}

void FrmSprav2::Text1_LostFocus(int index) {
    QLineEdit* box = Text1(index);
    if (!box)
        return;
    applyLeaveCheck(
        box, LeaveCardTextField(box->text(), m_fields.FieldTypes[static_cast<std::size_t>(index)]));
}

void FrmSprav2::TextH_LostFocus(int index) {
    if (QLineEdit* box = TextH(index))
        applyLeaveCheck(box, LeaveCardCompositionBox(box->text()));
}

void FrmSprav2::TextP_LostFocus(int index) {
    if (QLineEdit* box = TextP(index))
        applyLeaveCheck(box, LeaveCardCompositionBox(box->text()));
}

// A negative weight keeps the focus in the box. A weight that is not whole also keeps the focus,
// with the cursor at the start. Otherwise a caption from the check can retitle the composition
// frame.
void FrmSprav2::Text4_LostFocus() {
    const WeightCheck check = LeaveCardWeight(m_weight->text());
    if (check.negative) {
        prompt::information(NegativeValueMessage);
        m_weight->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (check.rejected) {
        prompt::warning(WholeNumberMessage);
        m_weight->setFocus(Qt::OtherFocusReason);
        m_weight->deselect();
        m_weight->setCursorPosition(0);
        return;
    }
    if (check.caption)
        m_compositionFrame->setTitle(*check.caption);
}

void FrmSprav2::Cm1_LostFocus(int index) {
    CardForm::Cm1_LostFocus(index);
    // Only the processing-type field re-applies the processing rule.
    if (index == m_fields.FieldIndexByCaption(QStringLiteral("Вид обработки")))
        applyProcessingRule();
}

// Enter on the last amount goes to the first loss box visible to the window, which is the one on
// the shown page. When none is visible, the focus stays.
void FrmSprav2::TextH_Enter(int index) {
    const int last = m_amounts.count() - 1;
    if (index == last) {
        // The first loss box of the page on show; a disabled one keeps the focus here.
        for (QLineEdit* box : m_losses.boxes)
            if (box->isVisibleTo(this)) {
                focusBox(box);
                return;
            }
        return;
    }
    // The last box of a page shows the next page first.
    if ((index + 1) % m_amounts.geometry.pageSize == 0)
        Cmd1_Click(1);
    FocusNextField(index, 1);
}

void FrmSprav2::TextP_Enter(int index) {
    // The last loss box sends the focus to OK.
    if (index == m_losses.count() - 1) {
        focusBox(m_ok);
        return;
    }
    if ((index + 1) % m_losses.geometry.pageSize == 0)
        Cmd2_Click(1);
    FocusNextField(index, 2);
}

void FrmSprav2::focusNextAmount(int next) {
    if (next < m_amounts.count())
        focusBox(TextH(next));
    else
        focusBox(m_ok);
}

void FrmSprav2::focusNextLoss(int next) {
    if (next < m_losses.count())
        focusBox(TextP(next));
    else
        focusBox(m_ok);
}

// Only the weight box and the loss boxes are handled here. Enter without modifiers is consumed,
// and the weight passes -1 as the box before the first amount. Focus changes are never consumed,
// and the leave checks are skipped while the window is closing.
bool FrmSprav2::ownBoxEvent(QEvent* event, const QString& array, int index) {
    const bool weight = array == QLatin1String("Text4");
    const bool loss = array == QLatin1String("TextP");
    if (!weight && !loss)
        return false;
    QLineEdit* box = weight ? m_weight : TextP(index);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* e = static_cast<QKeyEvent*>(event);
        if (KeyCodeOf(e) != KeyEnter || ShiftOf(e) != 0)
            return false;
        if (weight)
            FocusNextField(-1, 1);
        else
            TextP_Enter(index);
        return true;
    }
    case QEvent::FocusIn:
        if (FieldFocusChange(static_cast<QFocusEvent*>(event)))
            box->selectAll();
        return false;
    case QEvent::FocusOut:
        if (!FieldFocusChange(static_cast<QFocusEvent*>(event)) || m_closing)
            return false;
        if (weight)
            Text4_LostFocus();
        else
            TextP_LostFocus(index);
        return false;
    default:
        return false;
    }
}

} // namespace editors
