/*
 * Holds the helpers shared by windows built from a field table. They map a field kind to its
 * control array and element name and keep a control's loaded value in a dynamic "Tag" property.
 * They also pick a choice box's chosen entry, shape labels, and turn key events into the codes and
 * shift masks the handlers take.
 */
#include "fieldcontrols.h"

#include "fieldlayout.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace editors {

QString ArrayOfKind(int kind) {
    switch (kind) {
    case KindText:
    // Passwords share the text array, and dates and times share one picker array.
    case KindPassword:
        return Text1Array;
    case KindList:
        return Cm1Array;
    case KindCheck:
        return Ch1Array;
    case KindDate:
    case KindTime:
        return DT1Array;
    case KindMemo:
        return Text2Array;
    case KindFreeList:
        return Cm2Array;
    case KindSpin:
        return Text3Array;
    case KindHeading:
        return Label1Array;
    case KindOption:
        return Option1Array;
    default:
        return {};
    }
}

QString ElementName(const QString& array, int index) {
    return array + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QString ControlTag(const QWidget* control) {
    // A null control has no tag and is not written to.
    return control ? control->property("Tag").toString() : QString();
}

void SetControlTag(QWidget* control, const QString& tag) {
    if (control)
        control->setProperty("Tag", tag);
}

int ChosenListIndex(const QComboBox* box) {
    if (!box)
        return -1;
    const int current = box->currentIndex();
    // The current entry counts only while its text is still the one shown. Otherwise the shown
    // text is searched exactly, letter case included: typed "Milk" over the current "Mint" finds
    // Milk's position, or -1.
    if (current >= 0 && box->itemText(current) == box->currentText())
        return current;
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

TwipRect ShapeFieldLabel(QLabel* label, const TwipRect& place, bool heading, double dpi) {
    if (heading) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return place;
    }
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption's pixel width is compared with the place converted from twips at the given dpi;
    // a wider one wraps onto two lines.
    if (label->fontMetrics().horizontalAdvance(label->text()) <= TwipsToPixels(place.width, dpi))
        return place;
    label->setWordWrap(true);
    return TwoLineLabel(place);
}

int KeyCodeOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        // Other keys keep Qt's own key value.
        return event->key();
    }
}

int ShiftOf(const QKeyEvent* event) {
    // The keypad flag is dropped so that keypad Enter reads as a bare Enter. Example: Ctrl+Shift
    // gives 1|2 = 3.
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? ShiftCtrl : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool PressFocusedButtonOnEnter(QWidget* window, int key, int shift) {
    // Only a bare Enter presses the button; Shift+Enter and the others pass to the handler.
    if (key != KeyEnter || shift != 0)
        return false;
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    if (!button)
        return false;
    button->click();
    return true;
}

bool FieldFocusChange(const QFocusEvent* event) {
    // Every other reason, Tab and mouse among them, counts as leaving the field.
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

} // namespace editors
