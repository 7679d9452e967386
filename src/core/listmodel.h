#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace core {

// Data roles of every list: the row's key (for instance "57R"), the sort key the last sort
// gave the row, whether the row is a totals row, and what kind of row its window made it.
constexpr int ItemKeyRole = Qt::UserRole;
constexpr int SortKeyRole = Qt::UserRole + 1;
constexpr int TotalsRowRole = Qt::UserRole + 2;
constexpr int RowKindRole = Qt::UserRole + 3;

// What a column holds, for sorting by it.
enum ColumnKind { TextColumn = 0, NumberColumn = 1, DateColumn = 2, WeekdayColumn = 3 };

// The sort key a cell of the kind gets: "000100000000012.500" for 12,5, "20260315" for a
// date, "06" for "Вс". previousKey stands for a weekday cell that names no weekday.
QString ListSortKey(const QString& cellText, int kind, const QString& previousKey = QString());

// One column header: caption and alignment (0 left, 1 right, 2 centre).
struct ListColumn {
    QString caption;
    int alignment = 0;
};

// The look of one cell: its text colour (invalid: the list's own) and whether it is bold.
struct CellLook {
    QColor colour;
    bool bold = false;
};

// What a list keeps of one row beside its cells.
struct ListRow {
    QString key;
    QString sortKey;
    bool totals = false;
    bool marked = false;
    // What the row stands for, in the numbers of the window that fills the list (for
    // instance what opening the row opens); 0 unless the window says.
    int kind = 0;
    std::vector<CellLook> looks; // empty until a cell gets a look of its own
};

// The rows of a list and their cells, one row after another, as many per row as the list
// has columns.
struct ListRows {
    std::vector<ListRow> rows;
    std::vector<QString> cells;
};

// The one model of every list of the program: rows fetched once, shown in a tree view and
// sorted through ListSortProxy on their sort keys. Column 0 holds each row's own text, which
// the user does not read; the columns the user reads follow it. The cells of all rows are
// kept in one block, row after row, so that a list of many thousands of rows costs no
// allocation per row.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    // Sets the columns and removes every row.
    void setColumns(const std::vector<ListColumn>& columns);
    const std::vector<ListColumn>& columns() const { return m_columns; }

    void clearRows();
    // Adds a row; answers its position.
    int appendRow(const QString& key, const QStringList& cells);
    // Empties the list and hands over its storage, emptied but with its room kept, so that a
    // refill of about the same length needs no new memory.
    ListRows takeRows();
    // Replaces all rows at once, as a fill does.
    void setRows(ListRows rows);
    const ListRow& row(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }

    // Text of a cell, empty outside the row's cells.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    QString key(int row) const;
    int rowKind(int row) const;
    // The first row with the key, or -1.
    int rowOfKey(const QString& key) const;

    // A cell's colour and boldness; column -1 gives every cell of the row the look.
    void setColour(int row, int column, const QColor& colour);
    void setBold(int row, int column, bool bold);
    QColor colour(int row, int column) const;
    bool isBold(int row, int column) const;

    // Marked rows show their readable cells red and bold: the row whose details a window
    // shows, or the row a find step reached.
    void setMarked(int row, bool marked);
    bool isMarked(int row) const;
    // Takes every mark off; answers whether there was one.
    bool clearMarks();

    // Writes each row's sort key from its text in the column, for the kind; a row whose
    // text in totalsColumn (0 for none) reads "ИТОГО:" gets the largest key of the kind.
    void prepareSortKeys(int column, int kind, int totalsColumn);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool valid(int row, int column) const;
    void changed(int row, int column, const QList<int>& roles);
    // Changes the look of one cell, or of the whole row for column -1.
    void changeLooks(int row, int column, int role, const std::function<void(CellLook&)>& change);

    std::size_t cellAt(int row, int column) const {
        return static_cast<std::size_t>(row) * m_columns.size() + static_cast<std::size_t>(column);
    }

    std::vector<ListColumn> m_columns;
    ListRows m_storage;
    std::vector<ListRow>& m_rows = m_storage.rows;
    std::vector<QString>& m_cells = m_storage.cells;
};

// Orders a list by the sort keys its rows got last: text keys as a Russian reader expects,
// the others as written, totals rows last in ascending order.
class ListSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ListSortProxy(QObject* parent = nullptr);
    void setSortKind(int kind) { m_kind = kind; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_kind = TextColumn;
};

} // namespace core
