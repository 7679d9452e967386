#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace editors {

// The row the OK command writes: a stored row put in edit, or a new row of a table. Values
// are gathered by column and written when the row is stored. An assignment the column
// cannot take (a column the table lacks, a text a number column cannot read) is passed
// over and the column keeps what it held.
class PendingRow {
public:
    PendingRow() = default;
    static PendingRow existing(db::Database& database, const QString& table,
                               const QString& keyField, std::int64_t key);
    static PendingRow fresh(db::Database& database, const QString& table, const QString& keyField);

    bool isOpen() const { return m_db != nullptr; }
    bool isNew() const { return m_new; }
    const QString& table() const { return m_table; }

    // Answers whether the column took the value.
    bool set(const QString& column, const db::Value& value);
    // What was set for the column in this run, nothing when it was not.
    std::optional<db::Value> value(const QString& column) const;

    // The row's key. A new row is added first, with what was set so far, so that rows
    // that refer to it can be written before it is stored.
    std::int64_t key();
    // Writes what was set; throws db::Error when the database refuses it or the edited row
    // is gone.
    void store();

    static constexpr int RowDeleted = 3167;

private:
    db::Database* m_db = nullptr;
    QString m_table;
    QString m_keyField;
    std::int64_t m_key = 0;
    bool m_new = false;
    bool m_inserted = false;
    db::Fields m_fields;
};

} // namespace editors
