#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace benchkitchen {

// One value of a generated row.
class Cell {
public:
    Cell() = default; // null
    Cell(int v) : m_v(static_cast<std::int64_t>(v)) {}
    Cell(long long v) : m_v(static_cast<std::int64_t>(v)) {}
    Cell(long v) : m_v(static_cast<std::int64_t>(v)) {}
    Cell(double v) : m_v(v) {}
    Cell(const QString& v) : m_v(v) {}
    Cell(const char* v) : m_v(QString::fromUtf8(v)) {}

    void appendJson(QByteArray& out) const;

private:
    std::variant<std::monostate, std::int64_t, double, QString> m_v;
};

// Writes many rows of one table with few statements: the rows travel as one JSON array
// bound to a single value and are unpacked by json_each, a few thousand rows at a time.
class BulkInsert {
public:
    BulkInsert(db::Database& database, const QString& table, const QStringList& columns);
    ~BulkInsert() noexcept(false) { flush(); }
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void add(std::initializer_list<Cell> row);
    void flush();

private:
    db::Database& m_db;
    QString m_sql;
    QByteArray m_json;
    int m_pending = 0;
};

// The first free key of a table whose counter is `key`: generated rows carry explicit
// keys, so that later rows can point to them.
std::int64_t NextKey(db::Database& database, const QString& table, const QString& key);

// A day as the generated rows store it.
inline QString IsoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

} // namespace benchkitchen
