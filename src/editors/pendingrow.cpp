/*
 * Gathers the values of one row of a table before writing it. set converts text given for numeric
 * columns and collects the values, and value reads them back. key inserts a fresh row at most once
 * and yields its key. store inserts a fresh row that has not yet been inserted; otherwise it
 * updates the row by its key field, so a fresh row already inserted by key() is then updated.
 */
#include "pendingrow.h"

#include "vb/vb.h"

namespace editors {

PendingRow PendingRow::existing(db::Database& database, const QString& table,
                                const QString& keyField, std::int64_t key) {
    PendingRow row;
    row.m_db = &database;
    row.m_table = table;
    row.m_keyField = keyField;
    row.m_key = key;
    return row;
}

PendingRow PendingRow::fresh(db::Database& database, const QString& table,
                             const QString& keyField) {
    // A fresh row starts with key 0 until key() inserts it.
    PendingRow row = existing(database, table, keyField, 0);
    row.m_new = true;
    return row;
}

bool PendingRow::set(const QString& column, const db::Value& value) {
    // Without a database or a column name nothing is set.
    if (!m_db || column.isEmpty())
        return false;
    const std::vector<std::pair<QString, bool>>* columns = nullptr;
    try {
        // If the table's columns cannot be read, nothing is set and false is returned.
        columns = &m_db->numericColumns(m_table);
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& [name, numeric] : *columns) {
        // Names match case-insensitively, and the value is kept under the table's own spelling; an
        // unknown column falls through to false.
        if (name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        db::Value v = value;
        // Text for a numeric column becomes null when blank, a double when it parses, and is
        // refused otherwise, leaving any earlier value of that column in place.
        if (numeric && v.isText()) {
            const QString text = v.toString().trimmed();
            if (text.isEmpty()) {
                v = db::Value();
            } else {
                const auto number = vb::CDbl(text);
                if (!number)
                    return false;
                v = db::Value(*number);
            }
        }
        // A column set again is overwritten in its place; a new one is appended.
        for (auto& [setName, setValue] : m_fields)
            if (setName.compare(name, Qt::CaseInsensitive) == 0) {
                setValue = v;
                return true;
            }
        m_fields.emplace_back(name, v);
        return true;
    }
    return false;
}

std::optional<db::Value> PendingRow::value(const QString& column) const {
    for (const auto& [name, v] : m_fields)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

std::int64_t PendingRow::key() {
    // The insert happens only once; later calls return the same key, and a row without a database
    // returns its key untouched.
    if (m_new && !m_inserted && m_db) {
        m_key = m_db->insert(m_table, m_fields);
        m_inserted = true;
    }
    return m_key;
}

void PendingRow::store() {
    if (!m_db)
        throw db::Error(db::errors::NotOpen, QStringLiteral("Строка не открыта для записи"));
    if (m_new && !m_inserted) {
        key();
        return;
    }
    // An existing row with nothing set sends no update.
    if (m_fields.empty())
        return;
    // A row deleted meanwhile takes nothing; the user hears of it like of any failure.
    if (m_db->update(m_table, m_keyField, db::Value(static_cast<long long>(m_key)), m_fields) == 0)
        throw db::Error(RowDeleted, QStringLiteral("Запись удалена."));
}

} // namespace editors
