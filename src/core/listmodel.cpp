/*
 * Keeps every list's rows in one flat table model and orders them through a sort proxy. A window
 * sets the columns, then fills rows with appendRow or hands a ListRows block to setRows, often the
 * block takeRows returned, and adjusts texts, looks and marks. Before a sort, prepareSortKeys
 * turns each row's cell text into a fixed-width key for the column's kind and flags totals rows;
 * ListSortProxy then compares those stored keys directly. Cells sit in one vector at row times
 * column count plus column, so the columns must be set before rows are added.
 */
#include "listmodel.h"

#include "db/sqlfunctions.h"
#include "vb/vb.h"

#include <QBrush>
#include <QDate>
#include <QFont>

namespace core {

namespace {

const QString kTotalsText = QStringLiteral("ИТОГО:");
const QColor kMarkColour(255, 0, 0);

// The largest key of each kind, so that a totals row sorts after every other row.
QString totalsKey(int kind) {
    switch (kind) {
    case NumberColumn:
        // Twelve nines in the same mask as number keys; cell keys carry a 1e11 offset, so this
        // stays above any cell value below 899999999999.
        return vb::FormatNumber(999999999999.0, QStringLiteral("000000000000000.000"));
    case DateColumn:
        return QStringLiteral("99999999");
    case WeekdayColumn:
        return QStringLiteral("99");
    default:
        // A hundred U+FFFF characters, the highest UTF-16 code unit, serve text and any other
        // kind.
        return QString(100, QChar(0xFFFF));
    }
}

// Reads the first ten characters in each format in turn, so a time after the date is ignored; the
// first valid reading wins.
QDate parseCellDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t.left(10), QString::fromLatin1(format));
        if (d.isValid()) {
            // A two-digit year is read as 19yy; below 1930 it moves a century on, so "05.03.26"
            // gives 5 March 2026 while "05.03.45" stays 1945.
            if (QLatin1String(format) == QLatin1String("dd.MM.yy") && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    // Last try: the text before the first space in d.M.yyyy; an invalid result makes the caller
    // keep the raw text.
    return QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("d.M.yyyy"));
}

// Column code 1 gives right, 2 centre and any other value left; the vertical alignment is always
// centred.
Qt::Alignment alignmentOf(int code) {
    const Qt::Alignment h = code == 1   ? Qt::AlignRight
                            : code == 2 ? Qt::AlignHCenter
                                        : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

} // namespace

QString ListSortKey(const QString& cellText, int kind, const QString& previousKey) {
    switch (kind) {
    case TextColumn:
        return cellText;
    case NumberColumn: {
        QString t = cellText;
        // A comma decimal such as "12,5" becomes "12.5" before vb::Val reads it.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        // The 1e11 offset keeps values from -1e11 upward non-negative, so the zero-padded text
        // orders like the numbers: -3 gives "000099999999997.000", below the key of 12,5.
        return vb::FormatNumber(vb::Val(t) + 100000000000.0, QStringLiteral("000000000000000.000"));
    }
    case DateColumn: {
        // Week captions starting with "Нед" keep their own text as the key.
        if (cellText.trimmed().left(3) == QStringLiteral("Нед"))
            return cellText;
        const QDate d = parseCellDate(cellText);
        // Valid dates become yyyyMMdd, which orders as text the way the dates do; unreadable cells
        // keep their text.
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : cellText;
    }
    case WeekdayColumn: {
        static const QStringList days = {
            QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
            QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
        const int i = static_cast<int>(days.indexOf(cellText));
        // "Пн" to "Вс" give "00" to "06"; any other text keeps previousKey, which prepareSortKeys
        // fills with the row's key from the last sort.
        return i >= 0 ? QStringLiteral("0%1").arg(i) : previousKey;
    }
    default:
        // An unknown kind also keeps the previous key.
        return previousKey;
    }
}

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows go too, since the layout of the cell block depends on the column count.
void ListModel::setColumns(const std::vector<ListColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    m_cells.clear();
    endResetModel();
}

void ListModel::clearRows() {
    // Returns early on an empty list so that views get no needless reset.
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    m_cells.clear();
    endResetModel();
}

int ListModel::appendRow(const QString& key, const QStringList& cells) {
    const int at = static_cast<int>(m_rows.size());
    beginInsertRows({}, at, at);
    ListRow r;
    r.key = key;
    m_rows.push_back(std::move(r));
    // Exactly one cell per column: missing cells come in empty and extra ones are dropped, keeping
    // the row-times-columns layout.
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_cells.push_back(cells.value(static_cast<qsizetype>(c)));
    endInsertRows();
    return at;
}

ListRows ListModel::takeRows() {
    beginResetModel();
    // m_rows and m_cells refer into m_storage, so moving it out and putting an empty ListRows back
    // leaves them on the emptied members.
    ListRows taken = std::move(m_storage);
    m_storage = ListRows{};
    endResetModel();
    // Clearing keeps the vectors' capacity for the caller's refill.
    taken.rows.clear();
    taken.cells.clear();
    return taken;
}

void ListModel::setRows(ListRows rows) {
    beginResetModel();
    m_storage = std::move(rows);
    // Pads or trims the cell block to rows times columns, so cellAt stays inside it whatever block
    // was handed in.
    m_cells.resize(m_rows.size() * m_columns.size());
    endResetModel();
}

bool ListModel::valid(int row, int column) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) && column >= 0 &&
           column < static_cast<int>(m_columns.size());
}

void ListModel::changed(int row, int column, const QList<int>& roles) {
    // Column -1 spans the whole row from column 0 to the last; with no columns nothing is emitted.
    const int last = static_cast<int>(m_columns.size()) - 1;
    if (last < 0)
        return;
    emit dataChanged(index(row, column < 0 ? 0 : column), index(row, column < 0 ? last : column),
                     roles);
}

QString ListModel::text(int row, int column) const {
    return valid(row, column) ? m_cells[cellAt(row, column)] : QString();
}

void ListModel::setText(int row, int column, const QString& text) {
    if (!valid(row, column))
        return;
    m_cells[cellAt(row, column)] = text;
    changed(row, column, {Qt::DisplayRole, Qt::EditRole});
}

QString ListModel::key(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size())
               ? m_rows[static_cast<std::size_t>(row)].key
               : QString();
}

int ListModel::rowKind(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size())
               ? m_rows[static_cast<std::size_t>(row)].kind
               : 0;
}

int ListModel::rowOfKey(const QString& key) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void ListModel::changeLooks(int row, int column, int role,
                            const std::function<void(CellLook&)>& change) {
    // Column -1 is checked as column 0, so the row must exist and the list must have a column.
    if (!valid(row, column < 0 ? 0 : column))
        return;
    std::vector<CellLook>& looks = m_rows[static_cast<std::size_t>(row)].looks;
    // Looks are made on the first styled cell of a row and then cover every column.
    if (looks.size() < m_columns.size())
        looks.resize(m_columns.size());
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? static_cast<int>(m_columns.size()) - 1 : column;
    for (int c = first; c <= last; ++c)
        change(looks[static_cast<std::size_t>(c)]);
    changed(row, column, {role});
}

void ListModel::setColour(int row, int column, const QColor& colour) {
    changeLooks(row, column, Qt::ForegroundRole, [&colour](CellLook& l) { l.colour = colour; });
}

void ListModel::setBold(int row, int column, bool bold) {
    changeLooks(row, column, Qt::FontRole, [bold](CellLook& l) { l.bold = bold; });
}

QColor ListModel::colour(int row, int column) const {
    if (!valid(row, column))
        return {};
    const ListRow& r = m_rows[static_cast<std::size_t>(row)];
    // A marked row shows each readable cell red over its own colour; column 0 keeps its look.
    if (r.marked && column > 0)
        return kMarkColour;
    return static_cast<std::size_t>(column) < r.looks.size()
               ? r.looks[static_cast<std::size_t>(column)].colour
               : QColor();
}

bool ListModel::isBold(int row, int column) const {
    if (!valid(row, column))
        return false;
    const ListRow& r = m_rows[static_cast<std::size_t>(row)];
    // A marked row is bold in every readable cell, whatever its own look says.
    if (r.marked && column > 0)
        return true;
    return static_cast<std::size_t>(column) < r.looks.size() &&
           r.looks[static_cast<std::size_t>(column)].bold;
}

void ListModel::setMarked(int row, bool marked) {
    // Setting the mark a row already has sends no change.
    if (!valid(row, 0) || m_rows[static_cast<std::size_t>(row)].marked == marked)
        return;
    m_rows[static_cast<std::size_t>(row)].marked = marked;
    changed(row, -1, {Qt::ForegroundRole, Qt::FontRole});
}

bool ListModel::isMarked(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) &&
           m_rows[static_cast<std::size_t>(row)].marked;
}

bool ListModel::clearMarks() {
    bool had = false;
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        if (m_rows[static_cast<std::size_t>(r)].marked) {
            // setMarked sends one change for each row it unmarks.
            setMarked(r, false);
            had = true;
        }
    }
    return had;
}

void ListModel::prepareSortKeys(int column, int kind, int totalsColumn) {
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        ListRow& r = m_rows[static_cast<std::size_t>(i)];
        // totalsColumn 0 means none, so column 0 never marks totals; the text is compared
        // upper-cased, so "Итого:" counts too.
        r.totals = totalsColumn > 0 && vb::UCase(text(i, totalsColumn)) == kTotalsText;
        // A column outside the list keeps the old sort keys, though the totals flags are still
        // refreshed.
        if (column >= static_cast<int>(m_columns.size()))
            continue;
        // The row's old key goes in as previousKey, which weekday cells naming no day keep.
        r.sortKey = r.totals ? totalsKey(kind) : ListSortKey(text(i, column), kind, r.sortKey);
    }
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !valid(index.row(), index.column()))
        return {};
    const ListRow& r = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_cells[cellAt(index.row(), index.column())];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            alignmentOf(m_columns[static_cast<std::size_t>(index.column())].alignment));
    case Qt::ForegroundRole: {
        const QColor c = colour(index.row(), index.column());
        // An invalid colour returns nothing, so the view's own colour shows.
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::FontRole: {
        // A cell that is not bold returns no font, leaving the view's own.
        if (!isBold(index.row(), index.column()))
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    case ItemKeyRole:
        return r.key;
    case SortKeyRole:
        return r.sortKey;
    case TotalsRowRole:
        return r.totals;
    case RowKindRole:
        return r.kind;
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_columns.size()))
        return {};
    const ListColumn& c = m_columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return c.caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(c.alignment));
    return {};
}

ListSortProxy::ListSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting reads the keys prepareSortKeys wrote; with dynamic sorting off, rows stay in place
    // when their data changes until the next sort.
    setSortRole(SortKeyRole);
    setDynamicSortFilter(false);
}

bool ListSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* list = qobject_cast<const ListModel*>(sourceModel());
    // Any other source model falls back to the role-based compare.
    if (!list)
        return QSortFilterProxyModel::lessThan(left, right);
    const ListRow& l = list->row(left.row());
    const ListRow& r = list->row(right.row());
    // When only one side is a totals row, left is less exactly when right is the totals row, so
    // totals rows come last ascending and first descending.
    if (l.totals != r.totals)
        return r.totals;
    if (m_kind == TextColumn)
        return db::compareNoCase(l.sortKey, r.sortKey) < 0;
    return l.sortKey < r.sortKey;
}

} // namespace core
