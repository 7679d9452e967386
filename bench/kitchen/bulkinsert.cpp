/*
 * Inserts generated rows in batches. Rows are written as JSON arrays into one outer array, which
 * is bound as a single parameter and unpacked by json_each. add appends a row and runs the
 * statement once 5000 rows are pending. flush closes the array, executes it and starts over.
 */
#include "bulkinsert.h"

#include <charconv>

namespace benchkitchen {

namespace {

constexpr int kRowsPerStatement = 5000;

// Copies the UTF-8 bytes, putting a backslash before each quote or backslash, e.g. a"b becomes
// "a\"b".
void appendString(QByteArray& out, const QString& text) {
    out += '"';
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

} // namespace

void Cell::appendJson(QByteArray& out) const {
    if (const auto* i = std::get_if<std::int64_t>(&m_v)) {
        out += QByteArray::number(static_cast<qlonglong>(*i));
    } else if (const auto* d = std::get_if<double>(&m_v)) {
        char buffer[32];
        // Without a precision, to_chars writes the shortest form that reads back as the same
        // double.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
        out.append(buffer, result.ptr - buffer);
    } else if (const auto* s = std::get_if<QString>(&m_v)) {
        appendString(out, *s);
    } else {
        out += "null";
    }
}

BulkInsert::BulkInsert(db::Database& database, const QString& table, const QStringList& columns)
    : m_db(database) {
    QStringList values;
    for (int i = 0; i < columns.size(); ++i)
        values << QStringLiteral("value->>%1").arg(i);
    // For columns (id,name) this gives INSERT INTO t (id,name) SELECT value->>0,value->>1 FROM
    // json_each(?), taking each inner array's elements by position.
    m_sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_each(?)")
                .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

void BulkInsert::add(std::initializer_list<Cell> row) {
    // The first pending row opens the outer array; each later row is preceded by a comma.
    m_json += m_pending == 0 ? '[' : ',';
    m_json += '[';
    bool first = true;
    for (const Cell& cell : row) {
        if (!first)
            m_json += ',';
        first = false;
        cell.appendJson(m_json);
    }
    m_json += ']';
    if (++m_pending == kRowsPerStatement)
        flush();
}

void BulkInsert::flush() {
    // With nothing pending no statement runs, so a flush from the destructor after an explicit
    // flush does nothing.
    if (m_pending == 0)
        return;
    m_json += ']';
    m_db.execute(m_sql, {db::Value(QString::fromUtf8(m_json))});
    m_json.clear();
    m_pending = 0;
}

std::int64_t NextKey(db::Database& database, const QString& table, const QString& key) {
    // An empty table gives 1; a largest key of 41 gives 42.
    return database.scalar(QStringLiteral("SELECT ifnull(max(%1),0)+1 FROM %2").arg(key, table))
        .toInt64();
}

} // namespace benchkitchen
