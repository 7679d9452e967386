#pragma once

#include "db/jettypes.h"
#include "db/value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The schema of the database file, declared as data: the tables made with a new file, the
// tables later versions added, the columns later versions added to existing tables and the
// columns whose type was changed afterwards. The open and upgrade code only walks these.
namespace database {

struct FieldDefinition {
    QString name;
    db::JetType type = db::JetType::Long;
    int size = 4;       // characters for text, the type's Jet byte size otherwise
    int attributes = 1; // db::attributes bits: 17 for the counter key, 2 text/memo, 1 others
};

struct IndexDefinition {
    QString name;   // "PrimaryKey" for the table's key; a single blank stands for no index
    QString fields; // "+id", or several fields as "+a;-b"
};

struct TableDefinition {
    QString name;
    std::vector<FieldDefinition> fields; // the key first
    std::vector<IndexDefinition> indexes;
    // Values of a first row written when the table is made, one per field (the key's
    // empty); empty when the table gets none.
    std::vector<db::Value> firstValues;

    bool hasIndex() const;
};

// Short makers that keep the declarations readable, one per field type. Sizes are the Jet
// byte sizes of the types (db::jetTypeSize), so that a file can be compared with its
// declaration.
namespace field {
FieldDefinition Key(const QString& name);
FieldDefinition Text(const QString& name, int size);
FieldDefinition Memo(const QString& name);
FieldDefinition Long(const QString& name);
FieldDefinition Integer(const QString& name);
FieldDefinition Byte(const QString& name);
FieldDefinition Single(const QString& name);
FieldDefinition Double(const QString& name);
FieldDefinition Date(const QString& name);
FieldDefinition Boolean(const QString& name);
} // namespace field

// A table whose first field is its counter key, indexed as "PrimaryKey".
TableDefinition KeyedTable(const QString& name, std::vector<FieldDefinition> fields);

// The tables made together with a new file, numbered 1 to 35.
constexpr int CreationTableCount = 35;
// Replaces def with table `number` of the creation list and answers true; a number outside
// the list leaves def as it was and answers false. firstValues are left alone.
bool DefineCreationTable(int number, TableDefinition& def);

// The tables later versions added, numbered 1 to 38; the open creates 1 to 35 when missing
// (36 to 38, the frying-fat journal and its lists, belong to windows the program hides).
constexpr int UpgradeTableCount = 38;
constexpr int UpgradeTablesCreated = 35;
// Replaces def with table `number` of the second list and answers true; any other number
// leaves def as it was and answers false.
bool DefineUpgradeTable(int number, TableDefinition& def);

// One column of the add-column list with the value its table's first row receives when the
// column is made (none when the column is left empty).
struct AddedColumn {
    FieldDefinition field;
    std::optional<db::Value> firstValue;
};

struct AddColumnEntry {
    int number = 0;
    QString table; // spelled as the list spells it, capitals mostly
    std::vector<AddedColumn> columns;
};

// The 33 entries of the add-column list, in the order they are applied.
const std::vector<AddColumnEntry>& AddColumnList();

// A column that must exist with a given type: made when missing, re-made through a
// temporary column when its type (or, for long texts, its size) differs.
struct RequiredColumn {
    QString table;
    FieldDefinition field;
    bool compareSize = false; // long texts: re-made when the size is not that of a memo
};

// Document sums and costs that must be Double, then long texts that must be Memo.
const std::vector<RequiredColumn>& RequiredColumnTypes();

// An index later versions added to a table, made when a file lacks it. The checks of the
// creation list do not ask for it, so that older files open and get it.
struct AddedIndex {
    QString table;
    IndexDefinition index;
};
const std::vector<AddedIndex>& AddedIndexList();

// SQL text made from a declaration.
// CREATE TABLE for the definition; a field declared twice is made once.
QString CreateTableStatement(const TableDefinition& def);
// The index statements a definition needs beyond its counter key (which SQLite keeps as
// the row id, so that "PrimaryKey" needs no index of its own).
QStringList IndexStatements(const TableDefinition& def);
// ALTER TABLE ... ADD COLUMN for one field.
QString AddColumnStatement(const QString& table, const FieldDefinition& field);

} // namespace database
