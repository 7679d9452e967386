#pragma once

#include "jettypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace db {

class Database;

// What the schema checks compare: tables, their fields and their indexes, read back
// from the file itself.
struct ColumnInfo {
    QString name;
    QString declaredType; // as declared, e.g. VARCHAR(50)
    JetType type = JetType::Memo;
    int size = 0;       // text size, or the byte size of the type
    int attributes = 0; // attributes::Counter for the table's counter key
    bool notNull = false;
    bool primaryKey = false;
};

struct IndexInfo {
    QString name;    // as the program names it: "PrimaryKey", or the name without "<table>_"
    QString sqlName; // the name stored in the file
    QStringList fields;
    bool unique = false;
    bool primary = false;
};

// User tables of the file, in the order they were made; engine tables left out.
QStringList tableNames(Database& db);
// Table name as stored, found without regard to case; empty when there is none.
QString findTable(Database& db, const QString& name);
std::vector<ColumnInfo> tableColumns(Database& db, const QString& table);
std::vector<IndexInfo> tableIndexes(Database& db, const QString& table);
// The name an index of a table is stored under: SQLite's index names are global.
QString indexSqlName(const QString& table, const QString& indexName);

// The statistics the engine chooses its indexes by. Without them a statement on a file of
// years may walk the index that narrows least (the outputs of a type of eaters instead of
// those of one dish). Each index is sampled, so a file of years takes a fraction of a second.
void RefreshStatistics(Database& db);
// Whether the file holds statistics at all.
bool HasStatistics(Database& db);
// Whether the statistics no longer describe the file: none at all, or a table of some size
// that has none or has grown tenfold since they were taken. A kitchen's statistics are first
// taken on a nearly empty file; years later they would send the planner down the wrong index.
inline constexpr std::int64_t OutdatedStatisticsRows = 1000;
bool StatisticsOutdated(Database& db);

} // namespace db
