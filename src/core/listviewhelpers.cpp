#include "listviewhelpers.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <functional>

#include "dbhelpers.h"
#include "listview.h"
#include "textmeasures.h"
#include "vb/vb.h"

#include <QDate>
#include <QHeaderView>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <vector>

namespace core {

void SetListColumns(ListView* list, const std::vector<ListColumn>& columns) {
    if (!list)
        return;
    list->setVisible(false);
    list->sortProxy()->sort(-1);
    list->header()->setSortIndicatorShown(false);
    list->listModel()->setColumns(columns);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        list->setColumnWidth(i, 10);
}

void PrepareListSort(ListView* list, int column, bool descending, int kind, int totalsColumn) {
    if (!list || column < 2)
        return;
    const int sourceColumn = column - 1;
    list->listModel()->prepareSortKeys(sourceColumn, kind, totalsColumn);
    if (sourceColumn >= list->listModel()->columnCount())
        return;
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->sortProxy()->setSortKind(kind);
    // A sort on the same column again must re-read the keys just written.
    list->sortProxy()->sort(-1);
    list->sortProxy()->sort(sourceColumn, order);
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(sourceColumn, order);
}

namespace {

int digitsAt(const QString& t, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-MM-dd" at the start of the text as a valid date, else nothing. Read by hand: lists
// show tens of thousands of dates, and the general parsers cost more than the rest of a fill.
QDate isoDateAtStart(const QString& t) {
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    const int year = digitsAt(t, 0, 4);
    const int month = digitsAt(t, 5, 2);
    const int day = digitsAt(t, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return {};
    return QDate(year, month, day);
}

// The date as dd.MM.yyyy, made from the ISO text it was read from.
QString shortDateOfIso(const QString& t) {
    QString out(10, QLatin1Char('.'));
    const QChar* in = t.constData();
    QChar* o = out.data();
    o[0] = in[8];
    o[1] = in[9];
    o[3] = in[5];
    o[4] = in[6];
    for (int i = 0; i < 4; ++i)
        o[6 + i] = in[i];
    return out;
}

} // namespace

QString ListCellText(const db::Value& value) {
    switch (value.type()) {
    case db::Value::Type::Null:
        return {};
    case db::Value::Type::Real:
        return vb::NumberToText(value.toDouble());
    case db::Value::Type::Text: {
        QString t = value.toString();
        if (t.size() != 10 && t.size() != 19)
            return t;
        const QDate date = isoDateAtStart(t);
        if (!date.isValid())
            return t;
        if (t.size() == 10 || t.endsWith(QLatin1String(" 00:00:00")))
            return shortDateOfIso(t);
        const QTime time = QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss"));
        return time.isValid() && t.at(10) == QLatin1Char(' ')
                   ? shortDateOfIso(t) + QLatin1Char(' ') + vb::LongTime(time)
                   : t;
    }
    default:
        return value.toString();
    }
}

namespace {

// A field name as the main query may write it: "[cid]" names the field cid.
QString BareFieldName(const QString& name) {
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n;
}

// The key of a filled row: its key field's number followed by "R", made in one piece.
QString RowKey(std::int64_t number) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text - 1, number).ptr;
    *end = 'R';
    return QString::fromLatin1(text, static_cast<qsizetype>(end - text) + 1);
}

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// One blank for a missing, null or blank value, else the value untrimmed.
QString TemplateCell(const db::Row* row, int field) {
    static const QString blank = QStringLiteral(" ");
    if (!row || field < 0)
        return blank;
    QString text = ListCellText(row->at(field));
    return isBlank(text) ? blank : text;
}

// Where each column finds its value: a field position of the main row or of the row query.
struct ColumnSource {
    bool fromRowQuery = false;
    bool empty = true;
    QString rowQueryField;
    int mainField = -1;
};

} // namespace

namespace {

// One fill: where each column finds its value, worked out from the first row's fields, and
// the rows listed so far.
class TemplateFill {
public:
    TemplateFill(db::Database& database, const QString& rowQueryTemplate,
                 const std::vector<TemplateColumn>& columns, const QString& keyField,
                 int filterColumn, const QString& idField, int width, int expectedRows,
                 ListRows storage)
        : m_database(database), m_columns(columns), m_keyField(BareFieldName(keyField)),
          m_idField(BareFieldName(idField)), m_filterColumn(filterColumn), m_width(width),
          m_listed(std::move(storage)) {
        m_rows.reserve(static_cast<std::size_t>(expectedRows));
        m_cells.reserve(static_cast<std::size_t>(expectedRows) * static_cast<std::size_t>(width));
        m_keys.reserve(expectedRows);
        // Each "@id@" of the template becomes a bound value.
        m_rowSql = rowQueryTemplate;
        m_idCount = m_rowSql.count(QStringLiteral("@id@"));
        m_rowSql.replace(QStringLiteral("@id@"), QStringLiteral("?"));
    }

    void take(const db::Row& row) {
        if (m_sources.empty())
            resolve(row.columns());
        std::optional<db::Row> rowQueryRow;
        if (m_needsRowQuery) {
            const db::Value id = m_idAt >= 0 ? row.at(m_idAt) : db::Value();
            db::Params p(static_cast<size_t>(m_idCount), id.isNull() ? db::Value(QString()) : id);
            try {
                rowQueryRow = m_database.queryFirst(m_rowSql, p);
            } catch (const std::exception& e) {
                LogSwallowedError(QStringLiteral("FillListViewTemplate"), e);
            }
        }
        if (m_filterColumn > 0 &&
            (m_filterAt < 0 || vb::Round(row.at(m_filterAt).toDouble(), 0) <= 0))
            return;
        const std::int64_t key = m_keyAt >= 0 ? row.at(m_keyAt).toInt64() : 0;
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        const std::size_t first = m_cells.size();
        m_cells.resize(first + static_cast<std::size_t>(m_width));
        for (std::size_t i = 1; i < m_sources.size(); ++i) {
            const ColumnSource& s = m_sources[i];
            if (s.empty || i >= static_cast<std::size_t>(m_width))
                continue;
            QString& cell = m_cells[first + i];
            if (!s.fromRowQuery)
                cell = TemplateCell(&row, s.mainField);
            else if (rowQueryRow)
                cell = TemplateCell(&*rowQueryRow, rowQueryRow->columns().indexOf(s.rowQueryField));
            else
                cell = TemplateCell(nullptr, -1);
        }
        ListRow item;
        item.key = RowKey(key);
        m_rows.push_back(std::move(item));
    }

    ListRows listed() { return std::move(m_listed); }

private:
    void resolve(const db::Columns& fields) {
        m_idAt = fields.indexOf(m_idField);
        m_keyAt = fields.indexOf(m_keyField);
        if (m_filterColumn > 0 && m_filterColumn < static_cast<int>(m_columns.size()))
            m_filterAt = fields.indexOf(
                BareFieldName(m_columns[static_cast<std::size_t>(m_filterColumn)].source));
        m_sources.resize(std::max<std::size_t>(m_columns.size(), 1));
        for (std::size_t i = 1; i < m_columns.size(); ++i) {
            const TemplateColumn& c = m_columns[i];
            ColumnSource& s = m_sources[i];
            s.empty = c.source.isEmpty();
            s.fromRowQuery = c.source == QStringLiteral("out");
            m_needsRowQuery = m_needsRowQuery || s.fromRowQuery;
            if (s.fromRowQuery) {
                s.rowQueryField = c.name;
                s.rowQueryField.replace(QLatin1Char('.'), QLatin1Char('_'));
            } else if (!s.empty) {
                s.mainField = fields.indexOf(BareFieldName(c.source));
            }
        }
        m_needsRowQuery = m_needsRowQuery && !m_rowSql.trimmed().isEmpty();
    }

    db::Database& m_database;
    const std::vector<TemplateColumn>& m_columns;
    QString m_rowSql;
    qsizetype m_idCount = 0;
    QString m_keyField;
    QString m_idField;
    int m_filterColumn;
    int m_width;
    int m_idAt = -1;
    int m_keyAt = -1;
    int m_filterAt = -1;
    bool m_needsRowQuery = false;
    std::vector<ColumnSource> m_sources;
    QSet<std::int64_t> m_keys;
    ListRows m_listed;
    std::vector<ListRow>& m_rows = m_listed.rows;
    std::vector<QString>& m_cells = m_listed.cells;
};

} // namespace

void FillListViewTemplate(ListModel* list, const QString& rowQueryTemplate,
                          const std::vector<TemplateColumn>& columns, const QString& mainQuery,
                          const QString& keyField, const db::Params& mainParams, int filterColumn,
                          const QString& idField) {
    if (!list)
        return;
    // A list is mostly refilled with about as many rows as it had: its memory serves again.
    const int expectedRows = list->rowCount();
    ListRows storage = list->takeRows();
    db::Database* database = CurrentDatabase();
    if (!database)
        return;
    TemplateFill fill(*database, rowQueryTemplate, columns, keyField, filterColumn, idField,
                      std::max(static_cast<int>(columns.size()), list->columnCount()), expectedRows,
                      std::move(storage));
    try {
        database->forEachRow(mainQuery, mainParams,
                             [&fill](const db::Row& row) { fill.take(row); });
    } catch (const std::exception& e) {
        // A main query that cannot be read leaves the list empty.
        LogSwallowedError(QStringLiteral("FillListViewTemplate"), e);
        return;
    }
    list->setRows(fill.listed());
}

namespace {

// The font a cell is drawn in: the view's own unless the cell sets a font of its own.
QFont FontOf(const QModelIndex& index, const QWidget* view) {
    if (const QVariant f = index.data(Qt::FontRole); f.canConvert<QFont>())
        return f.value<QFont>();
    return view->font();
}

// Digits with a decimal comma or point, and a minus in front.
bool IsPlainNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.') &&
            !(k == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

constexpr int kOneLine = 100000; // a width no line of a cell reaches

} // namespace

namespace {

// Calls back with each shown column and the width its heading and its first values need,
// measured as the view draws them, with its margins.
void EachColumnNeed(QAbstractItemView* view, QHeaderView* header,
                    const std::function<void(int column, int need)>& use) {
    QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !header)
        return;
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    const int rows = std::min(model->rowCount(), 200);
    TextMeasures measures;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0)
            continue;
        int need = header->sectionSizeHint(column);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            need = std::max(need, measures.advance(FontOf(index, view), text) + margin);
        }
        use(column, need);
    }
}

} // namespace

void WidenColumnsToContent(QAbstractItemView* view, QHeaderView* header) {
    EachColumnNeed(view, header, [header](int column, int need) {
        if (header->sectionSize(column) < need)
            header->resizeSection(column, need);
    });
}

int ColumnsContentWidth(QAbstractItemView* view, QHeaderView* header) {
    int width = 0;
    EachColumnNeed(view, header, [&width](int, int need) { width += need; });
    return width;
}

void GrowRowsToContent(QTableView* grid,
                       const std::function<bool(int row, int column)>& holdsText) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model || !grid->wordWrap())
        return;
    const int margin =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    TextMeasures measures;
    std::vector<int> shown;
    for (int column = 0; column < model->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            shown.push_back(column);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (grid->isRowHidden(row) || grid->rowHeight(row) <= 0)
            continue;
        int need = 0;
        for (const int column : shown) {
            if (holdsText && !holdsText(row, column))
                continue;
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || grid->rowSpan(row, column) > 1)
                continue;
            // A number holds no place to break: it takes one line of its font at any width.
            if (IsPlainNumber(text)) {
                need = std::max(
                    need,
                    measures.wrappedHeight(FontOf(index, grid), kOneLine, QStringLiteral("0")) + 2);
                continue;
            }
            int width = 0;
            for (int c = column; c < column + grid->columnSpan(row, column); ++c)
                width += grid->columnWidth(c);
            need = std::max(
                need,
                measures.wrappedHeight(FontOf(index, grid), std::max(1, width - margin), text) + 2);
        }
        if (grid->rowHeight(row) < need)
            grid->setRowHeight(row, need);
    }
}

} // namespace core
