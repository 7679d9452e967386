/*
 * Turns the table, field and index declarations into SQLite statements. The field makers fix each
 * type's Jet size and attribute bits, and KeyedTable adds a "PrimaryKey" index over the first
 * field. CreateTableStatement, IndexStatements and AddColumnStatement build their SQL text through
 * db::columnDefinition and db::quoteIdentifier. A counter key is left to be the row id, so its
 * index produces no statement. Field names are compared case-folded wherever duplicates matter.
 */
#include "schema.h"

#include "db/schemainfo.h"

#include <QSet>

namespace database {

namespace field {

namespace {
// Aggregate order is name, type, size, attributes, matching the FieldDefinition members.
FieldDefinition make(const QString& name, db::JetType type, int size, int attributes) {
    return FieldDefinition{name, type, size, attributes};
}
} // namespace

// The Counter attribute marks this field as the row-id key; isRowIdKey compares attributes for
// exact equality with it.
FieldDefinition Key(const QString& name) {
    return make(name, db::JetType::Long, 4, db::attributes::Counter);
}
FieldDefinition Text(const QString& name, int size) {
    return make(name, db::JetType::Text, size, db::attributes::VariableField);
}
FieldDefinition Memo(const QString& name) {
    return make(name, db::JetType::Memo, 0, db::attributes::VariableField);
}
FieldDefinition Long(const QString& name) {
    return make(name, db::JetType::Long, 4, db::attributes::FixedField);
}
FieldDefinition Integer(const QString& name) {
    return make(name, db::JetType::Integer, 2, db::attributes::FixedField);
}
FieldDefinition Byte(const QString& name) {
    return make(name, db::JetType::Byte, 1, db::attributes::FixedField);
}
FieldDefinition Single(const QString& name) {
    return make(name, db::JetType::Single, 4, db::attributes::FixedField);
}
FieldDefinition Double(const QString& name) {
    return make(name, db::JetType::Double, 8, db::attributes::FixedField);
}
FieldDefinition Date(const QString& name) {
    return make(name, db::JetType::Date, 8, db::attributes::FixedField);
}
FieldDefinition Boolean(const QString& name) {
    return make(name, db::JetType::Boolean, 1, db::attributes::FixedField);
}

} // namespace field

// A name that is blank after trimming stands for no index; for example, a single entry named " "
// answers false.
bool TableDefinition::hasIndex() const {
    for (const IndexDefinition& idx : indexes)
        if (!idx.name.trimmed().isEmpty())
            return true;
    return false;
}

// fields must not be empty, since front() is read. Example: "ROOM" with Key("idRoom") first gets
// the index {"PrimaryKey", "+idRoom"}.
TableDefinition KeyedTable(const QString& name, std::vector<FieldDefinition> fields) {
    TableDefinition def;
    def.name = name;
    def.fields = std::move(fields);
    def.indexes = {{QStringLiteral("PrimaryKey"), QLatin1Char('+') + def.fields.front().name}};
    return def;
}

QString CreateTableStatement(const TableDefinition& def) {
    QStringList columns;
    QSet<QString> seen;
    for (const FieldDefinition& f : def.fields) {
        // Names are compared case-folded, so "ID" and "id" count as one column; the first
        // declaration wins and later ones are skipped.
        const QString folded = f.name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        columns << db::columnDefinition(f.name, f.type, f.size, f.attributes);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(db::quoteIdentifier(def.name), columns.join(QStringLiteral(", ")));
}

namespace {

// The counter key is the row id; an ascending primary index over it alone is that key.
bool isRowIdKey(const TableDefinition& def, const IndexDefinition& idx) {
    // Only the first field whose attributes equal Counter is examined; the function returns on it.
    // Example: key "IDSS" matches "+idss", but "+IDSS;+name" does not match, so that index gets a
    // statement.
    for (const FieldDefinition& f : def.fields) {
        if (f.attributes != db::attributes::Counter)
            continue;
        const QString fields = idx.fields.trimmed();
        return idx.name.contains(QLatin1String("PrimaryKey")) &&
               fields.compare(QLatin1Char('+') + f.name, Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace

QStringList IndexStatements(const TableDefinition& def) {
    QStringList statements;
    for (const IndexDefinition& idx : def.indexes) {
        if (idx.name.trimmed().isEmpty() || isRowIdKey(def, idx))
            continue;
        QStringList columns;
        // Pieces are separated by ';'. A piece containing '-' loses every '-' and is made DESC;
        // other pieces lose their '+'. Example: "+a;-b" gives "a", "b" DESC.
        for (const QString& piece : idx.fields.split(QLatin1Char(';'))) {
            const QString p = piece.trimmed();
            if (p.isEmpty())
                continue;
            if (p.contains(QLatin1Char('-')))
                columns << db::quoteIdentifier(QString(p).remove(QLatin1Char('-'))) +
                               QStringLiteral(" DESC");
            else
                columns << db::quoteIdentifier(QString(p).remove(QLatin1Char('+')));
        }
        // A field list made only of blanks or semicolons yields no statement.
        if (columns.isEmpty())
            continue;
        // A name containing "PrimaryKey" makes the index UNIQUE; the SQL index name comes from
        // db::indexSqlName over table and index name.
        const bool primary = idx.name.contains(QLatin1String("PrimaryKey"));
        statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(primary ? QStringLiteral("UNIQUE ") : QString(),
                               db::quoteIdentifier(db::indexSqlName(def.name, idx.name)),
                               db::quoteIdentifier(def.name), columns.join(QStringLiteral(", ")));
    }
    return statements;
}

// Only the field's own definition is rendered; no default or first value is written here.
QString AddColumnStatement(const QString& table, const FieldDefinition& field) {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(db::quoteIdentifier(table),
             db::columnDefinition(field.name, field.type, field.size, field.attributes));
}

} // namespace database
