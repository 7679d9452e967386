#include "schemainfo.h"

#include "database.h"

#include <QHash>

namespace db {

QStringList tableNames(Database& db) {
    QStringList names;
    // The underscore is escaped so that it matches only itself, not any one character; engine
    // tables such as sqlite_sequence and sqlite_stat1 are kept out.
    const RowSet rows =
        db.query(QStringLiteral("SELECT name AS name FROM sqlite_master WHERE type = 'table' "
                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    for (const Row& r : rows)
        names << r.at(0).toString();
    return names;
}

// The first table name equal to the argument apart from case wins, and it is returned in its
// stored spelling.
QString findTable(Database& db, const QString& name) {
    for (const QString& t : tableNames(db))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

std::vector<ColumnInfo> tableColumns(Database& db, const QString& table) {
    std::vector<ColumnInfo> result;
    // The table's CREATE text decides below whether its integer key is a counter: the word
    // AUTOINCREMENT anywhere in it, in any case, counts.
    const QString createSql =
        db.scalar(QStringLiteral("SELECT sql AS sql FROM sqlite_master WHERE type = 'table' "
                                 "AND name = ? COLLATE NOCASE"),
                  {Value(table)})
            .toString();
    const bool autoIncrement =
        createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // "notnull" is quoted because it is a keyword; hidden = 0 keeps only the ordinary columns, and
    // cid keeps the declared order.
    const RowSet rows =
        db.query(QStringLiteral("SELECT name AS name, type AS type, \"notnull\" AS nn, pk AS pk "
                                "FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid"),
                 {Value(table)});
    for (const Row& r : rows) {
        ColumnInfo c;
        c.name = r.value(QStringLiteral("name")).toString();
        c.declaredType = r.value(QStringLiteral("type")).toString();
        // The size is written through the pointer along with the type.
        c.type = jetTypeFromDeclared(c.declaredType, &c.size);
        c.notNull = r.value(QStringLiteral("nn")).toInt() != 0;
        c.primaryKey = r.value(QStringLiteral("pk")).toInt() != 0;
        // Only a Long key column in an AUTOINCREMENT table is a Counter; Text and Memo columns are
        // variable, and every other column is fixed.
        if (c.primaryKey && c.type == JetType::Long && autoIncrement)
            c.attributes = attributes::Counter;
        else if (c.type == JetType::Text || c.type == JetType::Memo)
            c.attributes = attributes::VariableField;
        else
            c.attributes = attributes::FixedField;
        result.push_back(c);
    }
    return result;
}

// For example, table "Orders" and index "Date" give "Orders_Date".
QString indexSqlName(const QString& table, const QString& indexName) {
    return table + QLatin1Char('_') + indexName;
}

std::vector<IndexInfo> tableIndexes(Database& db, const QString& table) {
    std::vector<IndexInfo> result;
    // A rowid key has no index of its own in the file; it is reported as the index
    // "PrimaryKey", unique and primary.
    for (const ColumnInfo& c : tableColumns(db, table)) {
        // The break keeps a single "PrimaryKey" entry even when several columns are marked as key.
        if (c.primaryKey && c.type == JetType::Long) {
            result.push_back({QStringLiteral("PrimaryKey"), QString(), {c.name}, true, true});
            break;
        }
    }
    const RowSet list =
        db.query(QStringLiteral("SELECT name AS name, \"unique\" AS uniq, origin AS origin "
                                "FROM pragma_index_list(?) ORDER BY seq"),
                 {Value(table)});
    // The prefix is matched without regard to case, so "orders_Date" under the table "Orders" is
    // reported as "Date".
    const QString prefix = table + QLatin1Char('_');
    for (const Row& r : list) {
        IndexInfo idx;
        idx.sqlName = r.value(QStringLiteral("name")).toString();
        idx.unique = r.value(QStringLiteral("uniq")).toInt() != 0;
        // Origin "pk" marks the index that the engine made for a PRIMARY KEY constraint.
        idx.primary = r.value(QStringLiteral("origin")).toString() == QLatin1String("pk");
        if (idx.primary)
            idx.name = QStringLiteral("PrimaryKey");
        else if (idx.sqlName.startsWith(prefix, Qt::CaseInsensitive))
            idx.name = idx.sqlName.mid(prefix.size());
        else
            idx.name = idx.sqlName;
        const RowSet cols =
            db.query(QStringLiteral("SELECT name AS name FROM pragma_index_info(?) ORDER BY seqno"),
                     {Value(idx.sqlName)});
        for (const Row& c : cols)
            idx.fields << c.at(0).toString();
        result.push_back(idx);
    }
    return result;
}

void RefreshStatistics(Database& db) {
    db.executeScript(QStringLiteral("PRAGMA analysis_limit=1000; ANALYZE"));
}

bool StatisticsOutdated(Database& db) {
    if (!HasStatistics(db))
        return true;
    // The cast takes the leading row count of a stat such as "1200 3 1", which gives 1200; the
    // largest count over a table's indexes stands for that table.
    QHash<QString, std::int64_t> counted;
    db.forEachRow(
        QStringLiteral("SELECT lower(tbl) AS tbl, max(CAST(stat AS INTEGER)) AS n "
                       "FROM sqlite_stat1 GROUP BY lower(tbl)"),
        {}, [&counted](const Row& r) { counted.insert(r.at(0).toString(), r.at(1).toInt64()); });
    for (const QString& table : tableNames(db)) {
        // A table that is missing from sqlite_stat1 counts 0, so it is outgrown as soon as it
        // reaches the threshold.
        const std::int64_t measured = counted.value(table.toLower(), 0);
        const auto outgrown = [measured](std::int64_t rows) {
            // With measured 150, a table must reach 1000 rows and exceed 1500 rows: 1600 rows is
            // outgrown, but 1200 is not.
            return rows >= OutdatedStatisticsRows && rows > 10 * measured;
        };
        const QString from = QStringLiteral(" FROM ") + quoteIdentifier(table);
        // The largest key is one step down the tree; only a table it points out is counted,
        // as keys of deleted rows are never given again.
        try {
            // The full count(*) scan runs only when the largest key already passes the test.
            if (outgrown(db.scalar(QStringLiteral("SELECT max(rowid) AS n") + from).toInt64()) &&
                outgrown(db.scalar(QStringLiteral("SELECT count(*) AS n") + from).toInt64()))
                return true;
        } catch (const Error&) {
            // a table without row keys keeps its statistics
        }
    }
    return false;
}

bool HasStatistics(Database& db) {
    // sqlite_stat1 exists only after ANALYZE has run, so its presence is checked before it is
    // queried.
    if (db.scalar(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type='table' AND "
                                 "name='sqlite_stat1'"))
            .toInt64() == 0)
        return false;
    return db.scalar(QStringLiteral("SELECT count(*) AS n FROM sqlite_stat1")).toInt64() > 0;
}

} // namespace db
