#pragma once

#include "core/printregistry.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <vector>

// What the reference-book print reads of the window it prints: its mode, its two lists as
// the user sees them, its filter and its period. The window hands it over as named print
// arguments, so the print needs no window and tests build it directly.
namespace reports {

struct ListSnapshot {
    // The column captions; 0 is the key column the user does not read, the last one "id".
    QStringList captions;
    // Each row's cells from column 0 on, in the order the list shows them.
    std::vector<QStringList> rows;
    // Positions (in rows) of the selected rows.
    std::vector<int> selected;

    bool isSelected(int row) const;
    // The cell of the first selected row, "" when none is selected.
    QString selectedText(int column) const;
};

struct ReferencePrintInput {
    int mode = -1;
    ListSnapshot master;  // "Спр"
    ListSnapshot detail;  // "Спр2"
    int filterIndex = -1; // "Cm1": -1 when nothing is chosen
    QString filterText;
    std::int64_t filterId = 0;
    QDate periodStart; // "DTPicker2"
    QDate periodEnd;   // "DTPicker3"

    core::PrintArgs toArgs() const;
    static ReferencePrintInput fromArgs(const core::PrintArgs& args);
};

} // namespace reports
