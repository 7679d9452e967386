// The last stretch of an open: energy shares of plan-menu types, columns that must have a
// given type, the index pass over id columns and the version stamp.
#include "upgradesteps.h"

#include "core/version.h"
#include "db/schemainfo.h"
#include "prompt/prompt.h"

namespace database::detail {

namespace {

QString q(const QString& name) {
    return db::quoteIdentifier(name);
}

QString textFieldFailureText(const QString& table, const db::Error& e) {
    return QStringLiteral("Не удалось изменить размер текстового поля в таблице ") + table +
           QStringLiteral(". Ошибка: ") + QString::number(e.number()) + QLatin1Char(' ') +
           e.description() +
           QStringLiteral(" Закройте другие программы, использующие базу данных и отройте "
                          "программу в монопольном режиме.");
}

// The value copied into the new column: text loses its surrounding blanks; a number is copied as it
// is, so nothing is lost on the way through text.
QString copiedValue(const QString& from) {
    return QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN trim(%1) ELSE %1 END").arg(q(from));
}

void makeColumn(db::Database& db, const QString& table, const FieldDefinition& f) {
    db.execute(AddColumnStatement(table, f));
}

// Re-makes a column with the required type through the temporary column "<name>2". It all
// happens in one transaction: the file ends with the new column holding the old values, or
// as it was, never with the values stranded in the temporary column.
void remake(db::Database& db, const QString& table, const QString& stored,
            const FieldDefinition& f) {
    const QString temp = f.name + QLatin1Char('2');
    db::Transaction t(db);
    // A temporary column left over from an earlier re-make goes first.
    const QString leftover = FindColumn(db, table, temp);
    if (!leftover.isEmpty())
        Attempt(db, [&] {
            db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(leftover)));
        });
    makeColumn(db, table, {temp, f.type, f.size, f.attributes});
    db.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(q(table), q(temp), copiedValue(stored)));
    db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(stored)));
    makeColumn(db, table, f);
    db.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(q(table), q(f.name), copiedValue(temp)));
    db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(temp)));
    t.commit();
}

// A file whose re-make was cut short by an older program may hold the values only in the
// temporary column: they are moved back into the column made now.
void recoverStranded(db::Database& db, const QString& table, const FieldDefinition& f) {
    const QString temp = FindColumn(db, table, f.name + QLatin1Char('2'));
    if (temp.isEmpty())
        return;
    db.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(q(table), q(f.name), copiedValue(temp)));
    db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(temp)));
}

} // namespace

void FixPlanMenuEnergyShares(db::Database& db) {
    Attempt(db, [&] {
        const db::RowSet types =
            db.query(QStringLiteral("SELECT id FROM type_menu WHERE sumdolpotr IS NULL OR "
                                    "sumdolpotr = 0 OR sumdolpotr = '' "
                                    "ORDER BY id"));
        if (types.isEmpty())
            return;
        double share = 100;
        const auto total = db.queryFirst(
            QStringLiteral("SELECT sum(iif(status = 0, proz1, proz2)) AS s FROM rasps_call"));
        if (total) {
            const double v = total->value(QStringLiteral("s")).toDouble();
            if (v > 0 && v < 100)
                share = v;
        }
        for (const db::Row& r : types)
            db.execute(QStringLiteral("UPDATE type_menu SET sumdolpotr = ? WHERE id = ?"),
                       {share, r.at(0)});
    });
}

void EnsureColumnTypes(db::Database& db) {
    for (const RequiredColumn& rc : RequiredColumnTypes()) {
        const QString table = db::findTable(db, rc.table);
        if (table.isEmpty()) {
            prompt::critical(MissingTableText(rc.table));
            throw OpenAborted{};
        }
        const FieldDefinition& f = rc.field;
        const QString stored = FindColumn(db, table, f.name);
        if (stored.isEmpty()) {
            try {
                db::Transaction t(db);
                makeColumn(db, table, f);
                recoverStranded(db, table, f);
                t.commit();
            } catch (const db::Error&) {
                prompt::critical(StructureFailureText(rc.table));
                throw OpenAborted{};
            }
            continue;
        }
        try {
            bool differs = false;
            for (const db::ColumnInfo& c : db::tableColumns(db, table)) {
                if (c.name != stored)
                    continue;
                differs = rc.compareSize ? c.size != f.size : c.type != f.type;
            }
            if (differs)
                remake(db, table, stored, f);
        } catch (const db::Error& e) {
            prompt::plain(textFieldFailureText(rc.table, e));
            throw OpenAborted{};
        }
    }
}

// Tables with at most their key indexed get an index on every id column (longer than "id"
// itself). Once done a table has several indexes and is passed by.
void IndexIdColumns(db::Database& db) {
    // One transaction for the whole pass; each index that cannot be made is passed over.
    Attempt(db, [&] {
        for (const QString& table : db::tableNames(db)) {
            if (db::tableIndexes(db, table).size() > 1)
                continue;
            for (const db::ColumnInfo& c : db::tableColumns(db, table)) {
                if (c.name.size() <= 2 ||
                    !c.name.startsWith(QLatin1String("id"), Qt::CaseInsensitive))
                    continue;
                Attempt(db, [&] {
                    db.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                   .arg(q(db::indexSqlName(table, c.name)), q(table), q(c.name)));
                });
            }
        }
    });
}

bool StampVersion(db::Database& db, bool databaseIsNewer) {
    if (databaseIsNewer)
        return false;
    bool stamped = false;
    // Written only when it differs, so that opening an up-to-date file writes nothing.
    Attempt(db, [&] {
        const db::Value first = FirstRowId(db, QStringLiteral("INF"));
        if (first.isNull())
            return;
        stamped = db.execute(QStringLiteral(
                                 "UPDATE INF SET appMajor = ?, appMinor = ?, appRevision = ? "
                                 "WHERE rowid = ? AND (appMajor IS NOT ? OR appMinor IS NOT ? OR "
                                 "appRevision IS NOT ?)"),
                             {core::VersionMajor, core::VersionMinor, core::VersionRevision, first,
                              core::VersionMajor, core::VersionMinor, core::VersionRevision}) > 0;
    });
    return stamped;
}

} // namespace database::detail
