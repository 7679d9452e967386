#include "listviewhelpers.h"

#include "db/sqlfunctions.h"
#include "dbhelpers.h"
#include "vb/vb.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace core {

namespace {

const QString TotalsText = QStringLiteral("ИТОГО:");

QString TotalsKey(int kind) {
    switch (kind) {
    case NumberColumn:
        return vb::FormatNumber(999999999999.0, QStringLiteral("000000000000000.000"));
    case DateColumn:
        return QStringLiteral("99999999");
    case WeekdayColumn:
        return QStringLiteral("99");
    default:
        return QString(100, QChar(0xFFFF));
    }
}

QDate ParseCellDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t.left(10), QString::fromLatin1(format));
        if (d.isValid()) {
            if (QLatin1String(format) == QLatin1String("dd.MM.yy") && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("d.M.yyyy"));
}

} // namespace

void SetListColumns(QTreeWidget* list, const std::vector<ListColumn>& columns) {
    if (!list)
        return;
    list->setVisible(false);
    list->clear();
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const ListColumn& c : columns)
        captions << c.caption;
    list->setHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        Qt::Alignment a = Qt::AlignLeft;
        if (columns[static_cast<size_t>(i)].alignment == 1)
            a = Qt::AlignRight;
        else if (columns[static_cast<size_t>(i)].alignment == 2)
            a = Qt::AlignHCenter;
        list->headerItem()->setTextAlignment(i, a | Qt::AlignVCenter);
        list->setColumnWidth(i, 10);
    }
    list->setRootIsDecorated(false);
    list->setSortingEnabled(false);
}

QString ListSortKey(const QString& cellText, int kind, const QString& previousKey) {
    switch (kind) {
    case TextColumn:
        return cellText;
    case NumberColumn: {
        QString t = cellText;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return vb::FormatNumber(vb::Val(t) + 100000000000.0, QStringLiteral("000000000000000.000"));
    }
    case DateColumn: {
        if (cellText.trimmed().left(3) == QStringLiteral("Нед"))
            return cellText;
        const QDate d = ParseCellDate(cellText);
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : cellText;
    }
    case WeekdayColumn: {
        static const QStringList days = {
            QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
            QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
        const int i = static_cast<int>(days.indexOf(cellText));
        return i >= 0 ? QStringLiteral("0%1").arg(i) : previousKey;
    }
    default:
        return previousKey;
    }
}

void PrepareListSort(QTreeWidget* list, int column, bool descending, int kind, int totalsColumn) {
    if (!list || column < 2)
        return;
    list->setSortingEnabled(false);
    const int sourceColumn = column - 1;
    std::vector<QTreeWidgetItem*> items;
    items.reserve(static_cast<size_t>(list->topLevelItemCount()));
    while (list->topLevelItemCount() > 0)
        items.push_back(list->takeTopLevelItem(0));
    for (QTreeWidgetItem* item : items) {
        const bool totals = totalsColumn > 0 && vb::UCase(item->text(totalsColumn)) == TotalsText;
        item->setData(0, TotalsRowRole, totals);
        if (sourceColumn >= list->columnCount())
            continue;
        const QString previous = item->data(0, SortKeyRole).toString();
        item->setData(0, SortKeyRole,
                      totals ? TotalsKey(kind)
                             : ListSortKey(item->text(sourceColumn), kind, previous));
    }
    const auto less = [kind](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const bool ta = a->data(0, TotalsRowRole).toBool();
        const bool tb = b->data(0, TotalsRowRole).toBool();
        if (ta != tb)
            return tb;
        const QString ka = a->data(0, SortKeyRole).toString();
        const QString kb = b->data(0, SortKeyRole).toString();
        if (kind == TextColumn)
            return db::compareNoCase(ka, kb) < 0;
        return ka < kb;
    };
    if (descending)
        std::stable_sort(items.begin(), items.end(),
                         [&less](QTreeWidgetItem* a, QTreeWidgetItem* b) { return less(b, a); });
    else
        std::stable_sort(items.begin(), items.end(), less);
    list->insertTopLevelItems(0, QList<QTreeWidgetItem*>(items.begin(), items.end()));
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(sourceColumn,
                                     descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString ListCellText(const db::Value& value) {
    switch (value.type()) {
    case db::Value::Type::Null:
        return {};
    case db::Value::Type::Real:
        return vb::NumberToText(value.toDouble());
    case db::Value::Type::Text: {
        const QString t = value.toString();
        static const QRegularExpression isoDate(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( 00:00:00)?$"));
        static const QRegularExpression isoMoment(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
        if (isoDate.match(t).hasMatch()) {
            const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
            if (d.isValid())
                return vb::ShortDate(d);
        }
        if (isoMoment.match(t).hasMatch()) {
            const QDateTime m = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (m.isValid())
                return vb::ShortDate(m.date()) + QLatin1Char(' ') + vb::LongTime(m.time());
        }
        return t;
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

// One blank for a missing, null or blank value, else the value untrimmed.
QString TemplateCell(const db::Row* row, const QString& field) {
    if (!row || !row->has(field))
        return QStringLiteral(" ");
    const QString text = ListCellText(row->value(field));
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

void FillListViewTemplate(QTreeWidget* list, const QString& rowQueryTemplate,
                          const std::vector<TemplateColumn>& columns, const QString& mainQuery,
                          const QString& keyField, const db::Params& mainParams, int filterColumn,
                          const QString& idField) {
    if (!list)
        return;
    list->clear();
    db::Database* database = CurrentDatabase();
    if (!database)
        return;
    db::RowSet rows;
    try {
        rows = database->query(mainQuery, mainParams);
    } catch (const std::exception&) {
        return;
    }
    // Each "@id@" of the template becomes a bound value.
    QString rowSql = rowQueryTemplate;
    const qsizetype idCount = rowSql.count(QStringLiteral("@id@"));
    rowSql.replace(QStringLiteral("@id@"), QStringLiteral("?"));
    const QString idName = BareFieldName(idField);
    const QString keyName = BareFieldName(keyField);

    QSet<QString> keys;
    for (const db::Row& row : rows) {
        std::optional<db::Row> rowQueryRow;
        const bool needsRowQuery = std::any_of(columns.begin(), columns.end(), [](const auto& c) {
            return c.source == QStringLiteral("out");
        });
        if (needsRowQuery && !rowSql.trimmed().isEmpty()) {
            const db::Value id = row.has(idName) ? row.value(idName) : db::Value();
            db::Params p(static_cast<size_t>(idCount), id.isNull() ? db::Value(QString()) : id);
            try {
                rowQueryRow = database->queryFirst(rowSql, p);
            } catch (const std::exception&) {
                rowQueryRow.reset();
            }
        }
        if (filterColumn > 0 && filterColumn < static_cast<int>(columns.size())) {
            const QString field = BareFieldName(columns[static_cast<size_t>(filterColumn)].source);
            if (!row.has(field) || vb::Round(row.value(field).toDouble(), 0) <= 0)
                continue;
        }
        const QString key =
            QString::number(row.has(keyName) ? row.value(keyName).toInt64() : 0) + QLatin1Char('R');
        if (keys.contains(key))
            continue;
        keys.insert(key);
        auto* item = new QTreeWidgetItem;
        item->setData(0, ItemKeyRole, key);
        for (int i = 1; i < static_cast<int>(columns.size()); ++i) {
            const TemplateColumn& c = columns[static_cast<size_t>(i)];
            if (c.source.isEmpty())
                continue;
            if (c.source == QStringLiteral("out")) {
                QString field = c.name;
                field.replace(QLatin1Char('.'), QLatin1Char('_'));
                item->setText(i, rowQueryRow ? TemplateCell(&*rowQueryRow, field)
                                             : QStringLiteral(" "));
            } else {
                item->setText(i, TemplateCell(&row, BareFieldName(c.source)));
            }
        }
        list->addTopLevelItem(item);
    }
}

} // namespace core
