#pragma once

#include <QPointer>
#include <QString>

#include <array>

class QComboBox;
class QWidget;

// Finding rows of an open list window, step by step: each step selects the next match,
// and the state between steps lives here so that the next step continues after it.
namespace core {

class ListView;

struct FindState {
    // The list row (1-based) where the next step starts.
    long FindPosition = 1;
    // The row where the current round started; the round ends when the search returns to it.
    long FindStart = 1;
    int FindWrapped = 0;
    int FindHits = 0;
    int FindSectionStartPending = 0;
    long FindSectionStartIndex = 0;
    long FindSectionsVisited = -1;
    // -1 while the find itself moves a section box, so the list window does not restart
    // the round as it does when the user picks another section.
    int FindSwitchingSection = 0;

    // What the main window's find command and the find dialog remember.
    QString SearchWindowCaption;
    QPointer<QWidget> SearchWindow;
    int SearchDialogMode = -1;
    QString SearchText;
    // The field (its NAMETABLE key), the direction, all sections, whole word.
    std::array<int, 4> SearchOptions{};
};

FindState& findState();

// A new round from the given row, as the list window starts one when it is activated or
// its selection moves.
void RestartFindRound(long row);
// A new round from the current position, as the find dialog starts one when its entries
// change.
void RestartFindRoundFromPosition();

// The sectioned list modes: their windows show one section at a time.
bool IsSectionedMode(int mode);

// One find step on the list, in the list column of the NAMETABLE row `field`, comparing
// with the text (letter case ignored, "*", "?", "#" and [..] as wildcards); direction 0
// goes towards the end, 1 towards the beginning. Reads SearchMode and the find state; the
// row marked before moves to the match in the list's model.
void FindInReference(ListView* list, QComboBox* sections, QString& text, int field, int direction,
                     int allSections, int wholeWord, long& position);

} // namespace core
