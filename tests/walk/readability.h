#pragma once

#include <QStringList>

class QWidget;

// What a person reads and types in a window, as the walk checks it: the focus stands where
// typing goes, and every text is shown whole.

// A record editor, a document window and the dish picker open with the focus in an input
// (a text box, list or choice box), never on a button or nowhere. Other windows: no faults.
QStringList CheckFirstFocus(QWidget* window);

// No label, check box, option button, button, column heading, frame title or tab caption is
// cut at the window's own size, no chosen entry of a choice box, and no value of a list's
// first screen, measured in the widget's own font against the room it has; no tab goes
// without a caption, and a text box too narrow for its text shows the text's start. Run again
// after a window changed its texts, it covers the texts set after opening as well.
QStringList CheckTextsWhole(QWidget* window);
