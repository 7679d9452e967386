#include "overwriterows.h"

#include "jettypes.h"
#include "transaction.h"

#include <sqlite3.h>

namespace db {

namespace {

// The same stored value: a number of either kind as the column's affinity would store it, any
// other value of the same kind and content.
bool Same(const Value& held, const Value& written) {
    if (held.type() == Value::Type::Integer && written.type() == Value::Type::Integer)
        return held.toInt64() == written.toInt64();
    if (held.isNumber() && written.isNumber())
        return held.toDouble() == written.toDouble();
    return held.type() == written.type() && held == written;
}

} // namespace

void OverwriteRows(Database& database, const QString& table, const QString& keyField,
                   const QString& ownerField, const Value& owner, const QStringList& fields,
                   const std::vector<Params>& rows) {
    for (const Params& row : rows)
        if (row.size() != static_cast<std::size_t>(fields.size()))
            throw Error::fromEngine(SQLITE_RANGE,
                                    QStringLiteral("Ожидалось значений строки: %1, передано: %2")
                                        .arg(fields.size())
                                        .arg(row.size()));
    QStringList names;
    for (const QString& field : fields)
        names << quoteIdentifier(field);
    const QString key = quoteIdentifier(keyField);
    const QString from = QStringLiteral(" FROM %1 WHERE %2=? ORDER BY %3")
                             .arg(quoteIdentifier(table), quoteIdentifier(ownerField), key);
    // Read whole before any is written: a statement does not read a table it is changing.
    const RowSet held = database.query(
        QStringLiteral("SELECT %1 AS k, %2").arg(key, names.join(QStringLiteral(", "))) + from,
        {owner});
    Transaction transaction(database);
    std::size_t at = 0;
    for (const Row& row : held) {
        if (at == rows.size())
            break;
        const Params& written = rows[at++];
        Fields changed;
        for (int i = 0; i < fields.size(); ++i)
            if (!Same(row.at(i + 1), written[static_cast<std::size_t>(i)]))
                changed.emplace_back(fields[i], written[static_cast<std::size_t>(i)]);
        if (!changed.empty())
            database.update(table, keyField, row.at(0), changed);
    }
    // The rows held beyond the new ones are those after the last row kept.
    if (static_cast<std::size_t>(held.size()) > at) {
        QString beyond = QStringLiteral("DELETE FROM %1 WHERE %2=?")
                             .arg(quoteIdentifier(table), quoteIdentifier(ownerField));
        Params keys{owner};
        if (at > 0) {
            beyond += QStringLiteral(" AND %1>?").arg(key);
            keys.push_back(held.at(static_cast<int>(at) - 1).at(0));
        }
        database.execute(beyond, keys);
    }
    if (at < rows.size())
        database.insertRows(
            table, fields,
            std::vector<Params>(rows.begin() + static_cast<std::ptrdiff_t>(at), rows.end()));
    transaction.commit();
}

} // namespace db
