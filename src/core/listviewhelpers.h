#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QTreeWidget;

namespace core {

// Data roles of a list item, on its first column: the item's key (for instance "57R"),
// and the sort key of the last sort with whether the row is a totals row.
constexpr int ItemKeyRole = Qt::UserRole;
constexpr int SortKeyRole = Qt::UserRole + 1;
constexpr int TotalsRowRole = Qt::UserRole + 2;

// What a column holds, for sorting by it.
enum ColumnKind { TextColumn = 0, NumberColumn = 1, DateColumn = 2, WeekdayColumn = 3 };

// One column header: caption and alignment (0 left, 1 right, 2 centre).
struct ListColumn {
    QString caption;
    int alignment = 0;
};

// Clears the list, hides it (the caller sizes the columns and shows it once filled) and
// adds one column per caption. Column 0 holds each item's own text; the columns a user
// reads follow it.
void SetListColumns(QTreeWidget* list, const std::vector<ListColumn>& columns);

// Sorts the list by a clicked column (counted from 1; column c shows the item's text of
// Qt column c - 1) according to the column's kind. A row whose text in totalsColumn (Qt
// column, 0 for none) reads "ИТОГО:" in any case stays last in ascending order. A click
// on column 1, the item's own text, does nothing.
void PrepareListSort(QTreeWidget* list, int column, bool descending, int kind, int totalsColumn);

// The sort key a cell of the kind gets: "000100000000012.500" for 12,5, "20260315" for a
// date, "06" for "Вс". previousKey stands for a weekday cell that names no weekday.
QString ListSortKey(const QString& cellText, int kind, const QString& previousKey = QString());

// A window's memory of its last sort: a click on the same column again inverts the
// order, a click on another keeps it.
struct ListSortState {
    int column = 0;
    bool descending = false;
    // Notes a click and answers the direction to sort in.
    bool click(int clickedColumn) {
        if (clickedColumn == column)
            descending = !descending;
        column = clickedColumn;
        return descending;
    }
};

// Where each column of a list filled from a template takes its value.
struct TemplateColumn {
    QString name;   // the column's name; for "out" the row query's field (dots as "_")
    QString source; // "" empty, "out" the row query, else a field of the main query
};

// Fills the list with one item per row of the main query. A column of source "out"
// takes its value from the row query, whose "@id@" stands for the row's idField value;
// any other source names a field of the main row. An empty, null or blank value shows
// as one blank. Each item's key is the key field's number followed by "R"; a row whose
// key is already listed is left out. With filterColumn above 0 a row is listed only
// when the field named by that column's source holds a number above 0. The columns
// (headers) are set beforehand; columns[0] stands for the item's own text and is not
// read.
void FillListViewTemplate(QTreeWidget* list, const QString& rowQueryTemplate,
                          const std::vector<TemplateColumn>& columns, const QString& mainQuery,
                          const QString& keyField, const db::Params& mainParams = {},
                          int filterColumn = 0, const QString& idField = QStringLiteral("c.id"));

// A value as a list cell shows it: numbers with the decimal comma, dates as dd.MM.yyyy.
QString ListCellText(const db::Value& value);

} // namespace core
