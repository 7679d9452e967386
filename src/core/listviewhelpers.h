#pragma once

#include "listmodel.h"

#include "db/database.h"

#include <QString>

#include <functional>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QTableView;

namespace core {

class ListView;

// Widens each shown column of the view that is narrower than its heading or the values of its
// first rows need, so that a person reads them whole (the list then scrolls sideways). Widths
// measured for a narrower font stay where they are enough.
void WidenColumnsToContent(QAbstractItemView* view, QHeaderView* header);
// The width the shown columns need together to show their headings and those values whole:
// what a list must have to show them without scrolling sideways.
int ColumnsContentWidth(QAbstractItemView* view, QHeaderView* header);
// Heightens each shown row of a grid that wraps its texts to what its cells' wrapped texts need
// in their columns' widths; a row lower than that would cut them.
// holdsText, when given, names the cells that may hold text; the others are passed over
// unread, which spares a large grid of mostly empty cells a look at each.
void GrowRowsToContent(QTableView* grid,
                       const std::function<bool(int row, int column)>& holdsText = {});

// Clears the list, hides it (the caller sizes the columns and shows it once filled) and
// sets one column per caption, unsorted. Column 0 holds each row's own text; the columns a
// user reads follow it.
void SetListColumns(ListView* list, const std::vector<ListColumn>& columns);

// Sorts the list by a clicked column (counted from 1; column c shows the row's text of
// model column c - 1) according to the column's kind. A row whose text in totalsColumn
// (model column, 0 for none) reads "ИТОГО:" in any case stays last in ascending order. A
// click on column 1, the row's own text, does nothing.
void PrepareListSort(ListView* list, int column, bool descending, int kind, int totalsColumn);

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

// Fills the list with one row per row of the main query. A column of source "out" takes
// its value from the row query, whose "@id@" stands for the row's idField value; any other
// source names a field of the main row. An empty, null or blank value shows as one blank.
// Each row's key is the key field's number followed by "R"; a row whose key is already
// listed is left out. With filterColumn above 0 a row is listed only when the field named
// by that column's source holds a number above 0. The columns are set beforehand;
// columns[0] stands for the row's own text and is not read.
void FillListViewTemplate(ListModel* list, const QString& rowQueryTemplate,
                          const std::vector<TemplateColumn>& columns, const QString& mainQuery,
                          const QString& keyField, const db::Params& mainParams = {},
                          int filterColumn = 0, const QString& idField = QStringLiteral("c.id"));

// A value as a list cell shows it: numbers with the decimal comma, dates as dd.MM.yyyy.
QString ListCellText(const db::Value& value);

} // namespace core
