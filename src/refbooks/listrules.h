#pragma once

#include <QString>

#include <optional>

// The reference-book window's rules that need no window: its filter per mode, the
// remembered choice, the pickers, the row counter and the keys of its lists.
namespace refbooks {

// What the filter lists in a mode: the kind of list that fills it and its tool tip.
struct FilterOfMode {
    int listKind = 0;
    QString toolTip;
};
std::optional<FilterOfMode> FilterForMode(int mode);
// The modes whose filter stays visible and chooses its remembered entry.
bool ChoosesFilterEntry(int mode);

// The settings key of a mode's remembered filter entry ("12DG").
QString RememberedFilterKey(int mode);
// The entry a filter of `count` entries chooses for the remembered text: its leading number,
// at most the last entry, at least the first; -1 for an empty filter.
int RestoredFilterPosition(const QString& stored, int count);

// What the period pickers show when the window is first activated.
struct PickersOfMode {
    bool start = false;
    bool end = false;
    bool filterHidden = false; // the journals of documents hide the filter
};
PickersOfMode PickersForMode(int mode);

// "Строка: N. Всего строк: M. ", with "Выделено строк: K." in lists that allow several
// selected rows.
QString RowStatusText(int currentRow, int rowCount, std::optional<int> selectedRows);

// What a key pressed in one of the lists does.
enum class ListCommand {
    None,
    Add,
    EditMaster,
    EditDetail,
    CopyMaster,
    DeleteMaster,
    DeleteDetail,
    FocusDetail,
    FocusMaster,
    FocusFilter,
};
// key: a Qt key; anyModifier: Shift, Ctrl or Alt held.
ListCommand CommandForKey(int mode, int key, bool anyModifier, bool fromDetail);

// What a double click on the master list does.
enum class MasterDoubleClick { OpenCardEditor, AskOpenProducts, AskOpenCards, Nothing, AddOrEdit };
MasterDoubleClick DoubleClickOnMaster(int mode);

} // namespace refbooks
