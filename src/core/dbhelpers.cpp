#include "dbhelpers.h"

#include "actionlog.h"

#include "vb/vberror.h"

namespace core {

namespace {
std::unique_ptr<db::Database>& databaseSlot() {
    static std::unique_ptr<db::Database> database;
    return database;
}
} // namespace

void LogSwallowedError(const QString& where, const std::exception& error) {
    QString text = QString::fromUtf8(error.what());
    int number = 0;
    if (const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&error)) {
        number = runtime->number();
        text = runtime->description();
    }
    WriteLog(QStringLiteral("Ошибка базы данных в ") + where + QStringLiteral(": ") +
             QString::number(number) + QLatin1Char(' ') + text);
}

db::Database* CurrentDatabase() {
    return databaseSlot().get();
}

void SetCurrentDatabase(std::unique_ptr<db::Database> database) {
    databaseSlot() = std::move(database);
}

void CloseDatabase() {
    databaseSlot().reset();
}

std::optional<db::Row> LookupRow(const QString& sql, const db::Params& params) {
    db::Database* database = CurrentDatabase();
    if (!database)
        return std::nullopt;
    try {
        return database->queryFirst(sql, params);
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("LookupValue"), e);
        return std::nullopt;
    }
}

db::Value LookupValue(const QString& sql, const QString& field, const db::Params& params) {
    const auto row = LookupRow(sql, params);
    if (!row || !row->has(field))
        return db::Value(QString());
    return row->value(field);
}

long long CountRows(const QString& sql, const db::Params& params) {
    db::Database* database = CurrentDatabase();
    if (!database)
        return 0;
    try {
        return database->query(sql, params).size();
    } catch (const std::exception& e) {
        LogSwallowedError(QStringLiteral("CountRows"), e);
        return 0;
    }
}

void CloseRecordset(std::unique_ptr<db::RowSet>& recordset) {
    recordset.reset();
}

QString QuoteSql(const QString& text, bool cut) {
    QString t = text;
    if (cut) {
        const auto p = t.indexOf(QStringLiteral("№"));
        if (p >= 1)
            t = t.left(p - 1);
    }
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return t;
}

} // namespace core
