#pragma once

#include "core/listmodel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The columns of the reference-book window's two lists, per window mode, as data: captions,
// fields, width shares and minimum widths (twips), alignments and sort kinds, with the few
// captions completed when a window loads (the main currency, the vitamins of the cards).
namespace refbooks {

struct ColumnSpec {
    QString caption;
    QString field;               // the query field the column shows; empty for column 0
    int share = 0;               // the list's width divided by it; 0 for none
    std::optional<int> minWidth; // twips; none where the mode's list of them ends early
    int alignment = 0;           // 0 left, 1 right, 2 centre
    std::optional<int> sortKind; // core::ColumnKind; none where the mode's list ends early
};

struct ListLayout {
    std::vector<ColumnSpec> columns;

    bool empty() const { return columns.empty(); }
    // The last position, -1 without columns.
    int last() const { return static_cast<int>(columns.size()) - 1; }
    std::vector<core::ListColumn> headers() const;
    // The position of the first column showing the field (letter case ignored), or -1.
    int positionOf(const QString& field) const;
};

struct ModeLayout {
    int mode = -1;
    bool hasBranch = false; // the mode has a layout of its own
    ListLayout master;
    ListLayout detail;
    int masterSortColumn = 1; // 1-based header index; below 2 keeps the query's order
    int detailSortColumn = 0;
    // The master list's query when it does not change with the filter or period.
    QString loadQuery;
    bool singleSelection = false;
};

// What the layouts read when a window loads.
struct LayoutInputs {
    QString currency;     // short name of the main currency, "" without one
    QStringList vitamins; // short names of the vitamins of the cards, in their one order
    int newSanpin = 0;    // the edition of the norms the meals follow
    QString dishVolumeCaption;

    // Reads them from the open database; a value that cannot be read is left empty.
    static LayoutInputs read();
};

ModeLayout BuildModeLayout(int mode, const LayoutInputs& inputs);

// The modes whose detail list is shown below the master list.
bool HasDetailList(int mode);

} // namespace refbooks
