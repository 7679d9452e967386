#pragma once

#include <QStringList>

class QWidget;

// What a person reads and types in a window, as the walk checks it: the focus stands where
// typing goes, and every text is shown whole.

// A record editor, a document window and the dish picker open with the focus in an input
// (a text box, list or choice box), never on a button or nowhere. Other windows: no faults.
QStringList CheckFirstFocus(QWidget* window);

// No label, check box, option button, button or column heading is cut at the window's own
// size, and no value of a list's first screen, measured in the widget's own font against
// the room it has.
QStringList CheckTextsWhole(QWidget* window);
