#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The choice of the printed columns: the check-list dialog shows the captions and stores the
// ticks, one "0"/"1" per offered column, under the key in section "User". The dialog lives in
// the window library and installs itself here; without it every column stays ticked.
namespace reports {

// captions: the list's column captions as the window holds them (0 is the key column and the
// last one "id", neither offered). Answers whether the user confirmed.
using ColumnChooser = std::function<bool(const QStringList& captions, const QString& key)>;

ColumnChooser SetColumnChooser(ColumnChooser chooser);
bool ChooseColumns(const QStringList& captions, const QString& key);

// The ticks stored under the key for count offered columns: the stored text trimmed, filled
// up with "1" and cut to count characters.
QString StoredTicks(const QString& key, int count);

// Before it prints, the reference-book print closes the find windows (their captions begin
// with "Найти"), so that none searches a list the print has moved on from. The window library
// installs the closing; without it nothing is closed.
void SetFindWindowCloser(std::function<void()> closer);
void CloseFindWindows();

} // namespace reports
