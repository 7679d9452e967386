#pragma once

#include <QString>

#include "fieldgeometry.h"

class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QWidget;

// What the windows built from a field table (the record editor, the technological card and
// the product card) share about their field controls: the control arrays their object
// names begin with, the value a control was filled with, and keys as their handlers take
// them.
namespace editors {

// The control arrays, as the objectNames of the field controls begin.
inline const QString Text1Array = QStringLiteral("Text1");
inline const QString Cm1Array = QStringLiteral("Cm1");
inline const QString Ch1Array = QStringLiteral("Ch1");
inline const QString DT1Array = QStringLiteral("DT1");
inline const QString Text2Array = QStringLiteral("Text2");
inline const QString Cm2Array = QStringLiteral("Cm2");
inline const QString Text3Array = QStringLiteral("Text3");
inline const QString UpDn1Array = QStringLiteral("UpDn1");
inline const QString Option1Array = QStringLiteral("Option1");
inline const QString Label1Array = QStringLiteral("Label1");

// The array a field kind's control belongs to; empty for a kind without one.
QString ArrayOfKind(int kind);
// "Cm1(3)".
QString ElementName(const QString& array, int index);

// The value a control was filled with, against which a change is seen.
QString ControlTag(const QWidget* control);
void SetControlTag(QWidget* control, const QString& tag);

// The entry a list field has chosen: -1 when none, or when the text shown is no entry's text
// (then the entry whose text it is exactly).
int ChosenListIndex(const QComboBox* box);

// Gives a field's label its look: a heading bold and left-aligned, any other label
// right-aligned, on two lines when its caption is wider than the place. Answers the place.
TwipRect ShapeFieldLabel(QLabel* label, const TwipRect& place, bool heading, double dpi);

// Key codes and shift states as the handlers receive them.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 46;
constexpr int ShiftCtrl = 2;

// The key code and shift state (1 Shift, 2 Ctrl, 4 Alt) of a key press.
int KeyCodeOf(const QKeyEvent* event);
int ShiftOf(const QKeyEvent* event);
// Enter without a shift key on the window's focused button presses it; answers whether it did.
bool PressFocusedButtonOnEnter(QWidget* window, int key, int shift);

// Whether the focus moved within the window: focus that leaves because another window came
// up or a list opened is no leaving of a field.
bool FieldFocusChange(const QFocusEvent* event);

} // namespace editors
