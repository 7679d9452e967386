// The window's life after loading: activation, keys, the change mark, OK, Cancel and the
// close box.
#include "fieldwidgets.h"
#include "frmsd1.h"
#include "frmsd1_internal.h"

#include "core/globals.h"
#include "prompt/prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace editors {

using namespace detail;

namespace {

// Modes 40, 39 and 58 never ask about saving. Their Cancel or close box closes the window even
// when Modified is set. Mode 40 is the find window; 39 and 58 are the print-option modes.
bool modeWithoutQuestion(int mode) {
    return mode == 40 || mode == 39 || mode == 58;
}

} // namespace

// The " *" is appended unless the title already contains '*' and Modified is already set. The
// first change of a window marks the title, and later changes leave it alone.
void frmSD1::MarkModified() {
    if (!(windowTitle().contains(QLatin1Char('*')) && Modified))
        setWindowTitle(windowTitle() + QStringLiteral(" *"));
    Modified = true;
}

// Focus moves to the next field. If that field is a label, it moves one further; only one label is
// skipped. For example, with field 3 and last() 5, where field 4 is a label, focus goes to field
// 5. Passing last() sends focus to the OK button.
void frmSD1::FocusNextField(int field) {
    int next = field + 1;
    if (next > last()) {
        m_ok->setFocus();
        return;
    }
    if (qobject_cast<QLabel*>(FieldControlByKind(next))) {
        next = field + 2;
        if (next > last()) {
            m_ok->setFocus();
            return;
        }
    }
    if (QWidget* control = FieldControlByKind(next))
        control->setFocus();
}

// The window opens with the focus in its first field that takes it, in the tab order; the
// modes that put it elsewhere do so on activation.
void frmSD1::focusFirstField() {
    for (QWidget* w : fieldsInTabOrder())
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus();
            return;
        }
}

// Each mode block moves focus on its own. Focus starts where focusFirstField put it and ends
// wherever the last matching block sends it.
void frmSD1::Form_Activate() {
    const int m = EditorMode;
    const core::OpenRequest& r = request();
    const auto focus = [](QWidget* w) {
        if (w)
            w->setFocus();
    };
    // The find window forgets any change on each activation, so a later Cancel clears ParentRow
    // and closes without a question.
    if (m == 40) {
        Modified = false;
        focus(Cm1(0));
    }
    if (m == 6)
        focus(Cm1(3));
    // For an existing row that is not a copy (RecordId nonzero, CopyFlag not -1), focus goes to a
    // text field; a new row starts in a list. In mode 4, card and comment lines use text field 5,
    // and other lines use field 4.
    if (m == 4 || m == 14) {
        const bool existing = r.RecordId != 0 && r.CopyFlag != -1;
        if (m == 4)
            focus(existing ? static_cast<QWidget*>(Text1(IsCardLine || IsCommentLine ? 5 : 4))
                           : Cm1(3));
        else
            focus(existing ? static_cast<QWidget*>(Text1(2)) : Cm1(1));
    }
    // Focus goes to the first of three fields still unfilled: the group list, then text field 2,
    // then list 3.
    if (m == 8) {
        const FieldCombo* group = Cm1(1);
        if (group && group->currentIndex() < 0)
            focus(Cm1(1));
        else if (text(2).isEmpty())
            focus(Text1(2));
        else
            focus(Cm1(3));
    }
    if (m == 46 && r.RequirementEaterTypeId == 0)
        Guarded([this] { buildRequirementShares(); });
    if (m == 11 && r.RecordId != 0)
        focus(Text1(3));
}

// Without changes, ParentRow is cleared and the window closes. With changes, the no-question modes
// close but keep ParentRow; all other modes ask.
void frmSD1::Cancel_Click() {
    if (!Modified) {
        ParentRow = {};
        unload(QDialog::Rejected);
        return;
    }
    if (modeWithoutQuestion(EditorMode)) {
        unload(QDialog::Rejected);
        return;
    }
    askToSave(false);
}

// The question of a modified row. Yes saves (a refused save keeps the window open), No
// drops the changes, Cancel goes back to the window. Answers whether the window may close.
bool frmSD1::askToSave(bool closing) {
    // Yes runs Ok_Click. The window may close only when that returns Saved or ClosedUnsaved; any
    // other result leaves it open with its contents. Cancel, or any other answer, also keeps it
    // open.
    switch (prompt::question(QStringLiteral("Сохранить изменения?"), prompt::Buttons::YesNoCancel,
                             std::nullopt, prompt::Icon::Warning)) {
    case prompt::Answer::Yes: {
        const OkResult result = Ok_Click();
        return result == OkResult::Saved || result == OkResult::ClosedUnsaved;
    }
    case prompt::Answer::No:
        Modified = false;
        // From the close box, closeEvent finishes the closing itself, so unload runs only for the
        // Cancel path.
        if (!closing)
            unload(QDialog::Rejected);
        return true;
    default:
        return false;
    }
}

// m_unloading is set before done(), so reject() and closeEvent, if reached while closing, pass
// straight through without asking again.
void frmSD1::unload(int result) {
    m_unloading = true;
    forgetNewMenuType();
    EditedRow = {};
    done(result);
}

void frmSD1::forgetNewMenuType() {
    if (EditorMode == 35)
        core::globals().NewMenuTypeAdded = 0;
}

// A window whose loading did not finish returns Rejected without ever being shown.
int frmSD1::exec() {
    if (!m_loaded)
        return QDialog::Rejected;
    return QDialog::exec();
}

void frmSD1::setVisible(bool visible) {
    // A window whose row was not found is never shown.
    if (visible && !m_loaded)
        return;
    QDialog::setVisible(visible);
}

// Reject requests on a loaded window that is not already closing go through Cancel_Click, so they
// get the same save question.
void frmSD1::reject() {
    if (m_unloading || !m_loaded) {
        QDialog::reject();
        return;
    }
    Guarded([this] { Cancel_Click(); });
}

void frmSD1::closeEvent(QCloseEvent* event) {
    // This is the plain close path: already closing, nothing changed, or a mode that never asks.
    if (m_unloading || !Modified || modeWithoutQuestion(EditorMode)) {
        m_unloading = true;
        forgetNewMenuType();
        QDialog::closeEvent(event);
        return;
    }
    bool mayClose = false;
    // If the question or the save throws, mayClose stays false and the window stays open.
    Guarded([&] { mayClose = askToSave(true); });
    if (!mayClose) {
        // A refused save keeps the window and what was typed in it.
        event->ignore();
        return;
    }
    m_unloading = true;
    forgetNewMenuType();
    // A Yes that saved may already have hidden the window through unload. The event is then
    // accepted directly.
    if (isVisible())
        QDialog::closeEvent(event);
    else
        event->accept();
}

void frmSD1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Window-system shows, such as restoring from minimized, and every show after the first, are
    // ignored. Form_Activate runs after focusFirstField so that it can move the focus elsewhere.
    if (event->spontaneous() || m_shownOnce)
        return;
    m_shownOnce = true;
    focusFirstField();
    Guarded([this] { Form_Activate(); });
}

void frmSD1::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The find dialog comes back between searches; each return starts afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shownOnce &&
        EditorMode == 40)
        Guarded([this] { Form_Activate(); });
}

void frmSD1::keyPressEvent(QKeyEvent* event) {
    const int key = KeyCodeOf(event);
    const int shift = ShiftOf(event);
    // Plain Esc cancels and Ctrl+Enter confirms. Plain Enter presses the focused button if there
    // is one. Any other key goes to QDialog.
    if (key == KeyEscape && shift == 0) {
        Guarded([this] { Cancel_Click(); });
        return;
    }
    if (key == KeyEnter && shift == ShiftCtrl) {
        Guarded([this] { Ok_Click(); });
        return;
    }
    if (PressFocusedButtonOnEnter(this, key, shift))
        return;
    QDialog::keyPressEvent(event);
}

bool frmSD1::eventFilter(QObject* watched, QEvent* event) {
    // A field event that fieldEvent consumes stops here; all others go on to QDialog.
    return fieldEvent(watched, event) || QDialog::eventFilter(watched, event);
}

// Returns true when the key is consumed. Enter on an option is consumed without moving the focus.
// Keys not handled here reach the field's own handler and then the widget, since the function
// returns false.
bool frmSD1::fieldKeyDown(const QString& array, int index, int key, int shift) {
    if (key == KeyEnter && shift == 0) {
        // A memo takes its Enter as a new line.
        if (array == Text2Array)
            return false;
        if (array != Option1Array)
            FocusNextField(index);
        return true;
    }
    if (key == KeyEnter && shift == ShiftCtrl) {
        // Focus has not left the list when Ctrl+Enter confirms, so the list's lost-focus step runs
        // first.
        if (array == Cm1Array)
            Guarded([&] { Cm1_LostFocus(index); });
        Ok_Click();
        return true;
    }
    if (key == KeyEscape && shift == 0) {
        Cancel_Click();
        return true;
    }
    if (array == Cm1Array)
        Cm1_KeyDown(index, key, shift);
    else if (array == Text1Array)
        Text1_KeyDown(index, key, shift);
    else if (array == Text2Array)
        Text2_KeyDown(index, key, shift);
    return false;
}

// Arrays with no got-focus handler, lists included, are ignored.
void frmSD1::fieldGotFocus(QWidget*, const QString& array, int index) {
    if (array == Text1Array)
        Text1_GotFocus(index);
    else if (array == Text2Array)
        Text2_GotFocus(index);
    else if (array == Text3Array)
        Text3_GotFocus(index);
}

void frmSD1::fieldLostFocus(const QString& array, int index) {
    if (array == Cm1Array)
        Cm1_LostFocus(index);
    else if (array == Text1Array)
        Text1_LostFocus(index);
    else if (array == DT1Array)
        DT1_LostFocus(index);
}

} // namespace editors
