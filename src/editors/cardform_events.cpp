// The card and product windows: what their fields do while the user types, enters and
// leaves them.
#include "cardform.h"

#include "fieldcontrols.h"
#include "fieldwidgets.h"

#include "core/comboautocomplete.h"
#include "core/dbhelpers.h"
#include "core/unexpectederror.h"
#include "prompt/prompt.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace editors {

// The control carries its array name and index as properties. The form becomes its event filter,
// so its key and focus events reach eventFilter before the control.
void CardForm::watch(QWidget* control, const QString& array, int index) {
    control->setProperty("array", array);
    control->setProperty("field", index);
    control->installEventFilter(this);
}

void CardForm::connectChanges(QWidget* control, int i) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // Each text change goes to changeRule, which compares the whole text with the loaded one.
        connect(e, &QLineEdit::textChanged, this, [this, e] { changeRule(e); });
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] { changeRule(m); });
    } else if (auto* c = qobject_cast<FieldCombo*>(control)) {
        // A row chosen, by the mouse, the keys or completion: the mark when it is not the
        // row the field was loaded with.
        const auto chosen = [this, c] {
            // The tag holds the row index the combo was loaded with. For a combo loaded on row 3,
            // choosing row 3 again marks nothing, while row 5 marks the record. Nothing marks
            // while Loading.
            if (!Loading && ControlTag(c).toInt() != c->currentIndex())
                MarkModified();
        };
        connect(c, &QComboBox::currentIndexChanged, this, chosen);
        // activated also fires when a row is chosen again. It is passed to the check only when its
        // index equals indexAtPopup.
        connect(c, &QComboBox::activated, this, [chosen, c](int index) {
            if (index == c->indexAtPopup())
                chosen();
        });
        // Typing always marks the record, then completes the typed text from the list.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, c] {
            if (Loading)
                return;
            MarkModified();
            core::ComboAutoComplete(c);
        });
    }
    (void)i;
}

// Only line edits and plain text edits are compared with the tag; other controls are ignored.
// Typing text back to its loaded value makes no new mark, and nothing here clears an earlier one.
void CardForm::changeRule(QWidget* control) {
    if (Loading || !control)
        return;
    QString text;
    if (const auto* e = qobject_cast<QLineEdit*>(control))
        text = e->text();
    else if (const auto* m = qobject_cast<QPlainTextEdit*>(control))
        text = m->toPlainText();
    else
        return;
    if (text != ControlTag(control))
        MarkModified();
}

bool CardForm::focusBox(QWidget* control) {
    // A null, hidden, disabled or unfocusable control is refused with false, so the caller can
    // tell the focus did not move.
    if (!control || !control->isVisibleTo(control->window()) || !control->isEnabled() ||
        control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    SelectAllSoon(control);
    return true;
}

// The warning comes first. The focus then goes back to the box with its text selected, so the next
// keys replace it.
void CardForm::refuseBox(QLineEdit* box, const QString& message) {
    prompt::warning(message);
    box->setFocus(Qt::OtherFocusReason);
    SelectRefusedText(box);
}

void CardForm::applyLeaveCheck(QLineEdit* box, const LeaveCheck& check) {
    // The box's text is rewritten only when the check changed it. A rejection takes precedence
    // over the notice for a negative value.
    if (check.text != box->text())
        box->setText(check.text);
    if (check.rejection)
        refuseBox(box, *check.rejection);
    else if (check.negative)
        prompt::information(NegativeValueMessage);
}

void CardForm::ShowVanishedRecord(bool copy) {
    prompt::warning(QStringLiteral("Не найдена ") +
                    (copy ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
                    QStringLiteral(" запись. Обновите окно (F5), выделите другую строку."));
}

void CardForm::finishClose(QCloseEvent* event, bool closes) {
    // When the close is refused the event is ignored and the window stays open; otherwise
    // m_closing is set and the dialog ends with Rejected.
    if (!closes) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    QDialog::done(QDialog::Rejected);
}

bool CardForm::formKeyDown(int keyCode, int shift, const QString& array, int index) {
    static const QStringList fieldArrays = {Cm1Array, Cm2Array,   DT1Array,
                                            Ch1Array, Text1Array, Text3Array};
    // From keyPressEvent the array is empty, so this branch applies only to keys coming from
    // watched fields.
    if (keyCode == KeyEnter && shift == 0 && fieldArrays.contains(array)) {
        FocusNextField(index, 0);
        return true;
    }
    if (keyCode == KeyEnter && shift == ShiftCtrl) {
        // The combo is committed before saving because saveAndClose runs while it still has the
        // focus.
        if (array == Cm1Array)
            Cm1_LostFocus(index);
        saveAndClose();
        return true;
    }
    if (keyCode == KeyEscape && shift == 0) {
        escape();
        return true;
    }
    return false;
}

void CardForm::keyPressEvent(QKeyEvent* event) {
    const int key = KeyCodeOf(event);
    const int shift = ShiftOf(event);
    bool used = false;
    // used is set only by the lambda's return value, so a call that does not finish leaves the key
    // to the handlers below.
    core::RunGuarded(QStringLiteral("Form_KeyDown"),
                     [&] { used = formKeyDown(key, shift, QString(), -1); });
    if (used)
        return;
    if (PressFocusedButtonOnEnter(this, key, shift))
        return;
    QDialog::keyPressEvent(event);
}

void CardForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show centres the window; later shows keep where the user moved it. On an
    // available area of 1920 × 1040 at 0, 0, an 800 × 600 window goes to 560, 220.
    if (m_shown)
        return;
    m_shown = true;
    // The window stands in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
}

void CardForm::FocusNextField(int index, int list) {
    const int next = index + 1;
    if (list == 1) {
        focusNextAmount(next);
        return;
    }
    if (list == 2) {
        focusNextLoss(next);
        return;
    }
    int field = next;
    // One heading in the way is passed over.
    if (qobject_cast<QLabel*>(FieldControl(field)))
        ++field;
    if (field < m_fields.count()) {
        focusBox(FieldControl(field));
        return;
    }
    // Past the last general field, the focus goes to the first visible amount box. With none
    // visible, it stays where it is.
    for (QLineEdit* box : m_amounts.boxes)
        if (box->isVisibleTo(this)) {
            focusBox(box);
            return;
        }
}

void CardForm::Text1_GotFocus(int index) {
    SelectAllSoon(Text1(index));
}

void CardForm::Cm1_LostFocus(int index) {
    if (FieldCombo* box = Cm1(index))
        core::ComboSelectTyped(box);
}

DialogRunner& CardDialogRunner() {
    // The runner is a function-local static returned by reference, so callers can replace it. The
    // default runs the dialog modally with exec.
    static DialogRunner runner = [](QDialog& dialog) { dialog.exec(); };
    return runner;
}

bool CardForm::eventFilter(QObject* watched, QEvent* event) {
    return fieldEvent(watched, event) || QDialog::eventFilter(watched, event);
}

bool CardForm::fieldKeyDown(const QString& array, int index, int key, int shift) {
    if (formKeyDown(key, shift, array, index))
        return true;
    if (key == KeyEnter && shift == 0) {
        // Text2 is not in formKeyDown's list, so its Enter is handled only here.
        if (array == Text1Array || array == Text2Array || array == Cm1Array) {
            FocusNextField(index, 0);
            return true;
        }
        if (array == QLatin1String("TextH")) {
            TextH_Enter(index);
            return true;
        }
    }
    // Backspace in a Cm1 combo is passed to core::ComboBackspace, but the key is still not
    // reported as used.
    if (array == Cm1Array && key == KeyBackspace && shift == 0)
        if (FieldCombo* box = Cm1(index))
            core::ComboBackspace(box);
    return false;
}

void CardForm::fieldGotFocus(QWidget* control, const QString& array, int index) {
    // Text1 gets its own handler; Text2 and TextH get their text selected after the focus arrives.
    if (array == Text1Array)
        Text1_GotFocus(index);
    else if (array == Text2Array || array == QLatin1String("TextH"))
        SelectAllSoon(control);
}

void CardForm::fieldLostFocus(const QString& array, int index) {
    if (array == Text1Array)
        Text1_LostFocus(index);
    else if (array == QLatin1String("TextH"))
        TextH_LostFocus(index);
    else if (array == Cm1Array)
        Cm1_LostFocus(index);
}

} // namespace editors
