#pragma once

class QComboBox;

namespace core {

// Completion of what the user types in an editable choice box. All three do nothing
// while AutoCompleteOn is off.

// After a change of the text: chooses the first entry that begins with the typed text,
// letter case ignored, and selects the completed tail so that typing on replaces it.
void ComboAutoComplete(QComboBox* box);
// Before Backspace is handled: widens the selection by the last typed character, so
// that the key removes the completed tail with it.
void ComboBackspace(QComboBox* box);
// When the box loses the focus: chooses the entry that equals the text exactly, or
// clears the text when none does (unless keyCode is 8, Backspace).
void ComboSelectTyped(QComboBox* box, int keyCode = 0);

// Makes a box complete as above: typing completes, Backspace shortens the typed prefix,
// leaving the box keeps only an entry of the list. Qt's own completer is removed.
void InstallComboAutoComplete(QComboBox* box);

// Makes an editable box show a text put in by a choice or by code from its start, as it is
// read, and not scrolled to its end; while a person types in it, it follows the cursor.
void ShowTextFromStart(QComboBox* box);

// The width a box needs to show its widest entry whole, with its frame and arrow.
int WidthForEntries(const QComboBox* box);

} // namespace core
