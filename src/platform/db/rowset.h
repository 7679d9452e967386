#pragma once

#include "value.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace db {

class Database;

// Column names of one result, looked up without regard to case.
class Columns {
public:
    explicit Columns(QStringList names);
    const QStringList& names() const { return m_names; }
    // Position of the column, or -1. The first of several equal names wins.
    int indexOf(const QString& name) const;
    int count() const { return static_cast<int>(m_names.size()); }

private:
    QStringList m_names;
    QStringList m_folded;
};

// One row of a result; fields are read by position or by case-insensitive name.
class Row {
public:
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values);

    int count() const { return static_cast<int>(m_values.size()); }
    bool has(const QString& name) const { return m_columns->indexOf(name) >= 0; }
    const Value& at(int index) const { return m_values.at(static_cast<size_t>(index)); }
    // Throws db::Error (NoSuchField) for a name the result does not have.
    const Value& value(const QString& name) const;
    const Value& operator[](const QString& name) const { return value(name); }
    const Columns& columns() const { return *m_columns; }

private:
    friend class Database; // refills one row object while it steps through a result
    std::shared_ptr<const Columns> m_columns;
    std::vector<Value> m_values;
};

// A whole result read into memory: a static, read-only snapshot.
class RowSet {
public:
    RowSet() : m_columns(std::make_shared<Columns>(QStringList{})) {}
    RowSet(std::shared_ptr<const Columns> columns, std::vector<Row> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    bool isEmpty() const { return m_rows.empty(); }
    int size() const { return static_cast<int>(m_rows.size()); }
    const Row& at(int i) const { return m_rows.at(static_cast<size_t>(i)); }
    const Row& first() const { return m_rows.front(); }
    const Columns& columns() const { return *m_columns; }
    std::vector<Row>::const_iterator begin() const { return m_rows.begin(); }
    std::vector<Row>::const_iterator end() const { return m_rows.end(); }

private:
    std::shared_ptr<const Columns> m_columns;
    std::vector<Row> m_rows;
};

} // namespace db
