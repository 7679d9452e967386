#include "upgradesteps.h"

#include "db/schemainfo.h"
#include "prompt/prompt.h"

namespace database::detail {

QString MissingTableText(const QString& table) {
    return QStringLiteral(
               "Обнаружены ошибки в структуре файла базы данных! Отсутствует таблица: ") +
           table + QStringLiteral(". Продолжение работы с этим файлом невозможно.");
}

QString StructureFailureText(const QString& table) {
    return QStringLiteral("Не удалось обновить структуру таблицы ") + table +
           QStringLiteral(". Продолжение работы с базой данных невозможно!");
}

QString FindColumn(db::Database& db, const QString& table, const QString& column) {
    for (const db::ColumnInfo& c : db::tableColumns(db, table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.name;
    return {};
}

db::Value FirstRowId(db::Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT min(rowid) FROM ") + db::quoteIdentifier(table));
}

// Each missing table is made together with its first rows in one transaction: a failure
// leaves no half-made table behind, and the next open makes it again.
void CreateMissingTables(db::Database& db) {
    TableDefinition def;
    for (int number = 1; number <= UpgradeTablesCreated; ++number) {
        DefineUpgradeTable(number, def);
        if (!db::findTable(db, def.name).isEmpty())
            continue;
        try {
            db::Transaction t(db);
            db.execute(CreateTableStatement(def));
            for (const QString& sql : IndexStatements(def))
                db.execute(sql);
            // A first row that cannot be written is passed over; the table stays.
            Attempt(db, [&] { WriteFirstRows(db, def); });
            t.commit();
        } catch (const db::Error&) {
            prompt::critical(QStringLiteral("Не удалось создать таблицу ") + def.name +
                             QStringLiteral(". Продолжение работы с базой данных невозможно!"));
            throw OpenAborted{};
        }
    }
}

} // namespace database::detail
