// Applies the add-column list: every listed column a table lacks is made, and the data
// that belongs to it is moved or filled right away. Each entry runs in one transaction, so
// a failure leaves the entry's table as it was and the next open redoes the whole entry,
// its data moves included.
#include "upgradesteps.h"

#include "db/schemainfo.h"
#include "prompt/prompt.h"

namespace database::detail {

namespace {

QString q(const QString& name) {
    return db::quoteIdentifier(name);
}

bool is(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Columns that changed type: the old column keeps its values under the listed name and a
// new column of the new type takes the old name.
struct Renamed {
    int entry;
    const char* oldName;
    FieldDefinition replacement;
};

const Renamed* renamedFor(int entry) {
    static const Renamed list[] = {
        {6, "quantity", field::Single(QStringLiteral("quantity"))},
        {10, "number", field::Text(QStringLiteral("number"), 10)},
    };
    for (const Renamed& r : list)
        if (r.entry == entry)
            return &r;
    return nullptr;
}

bool entryHasFirstValues(const AddColumnEntry& entry) {
    for (const AddedColumn& c : entry.columns)
        if (c.firstValue)
            return true;
    return false;
}

// Makes the listed column. For a column that changed type, the old column is renamed to
// the listed name and a column of the new type takes the old name. A file that has neither
// gets both at once, so that a later open finds nothing left to do.
void makeColumn(db::Database& db, const AddColumnEntry& entry, const QString& table,
                const FieldDefinition& f) {
    const Renamed* renamed = renamedFor(entry.number);
    if (!renamed) {
        db.execute(AddColumnStatement(table, f));
        return;
    }
    const QString old = FindColumn(db, table, QString::fromUtf8(renamed->oldName));
    if (old.isEmpty())
        db.execute(AddColumnStatement(table, f));
    else
        Attempt(db, [&] {
            db.execute(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                           .arg(q(table), q(old), q(f.name)));
        });
    db.execute(AddColumnStatement(table, renamed->replacement));
}

// Fills that a new column sets off in every row of its table.
void fillNewColumn(db::Database& db, const QString& table, const QString& column) {
    if (is(column, "nomerNaklText")) {
        db.execute(QStringLiteral("UPDATE %1 SET nomerNaklText = nomerNakl").arg(q(table)));
    } else if (is(table, "SOBBLUD") && is(column, "status")) {
        db.execute(QStringLiteral("UPDATE %1 SET status = ?").arg(q(table)),
                   {db::Value::fromBool(true)});
    } else if (is(table, "TYPE_MENU") && is(column, "sezon")) {
        Attempt(db, [&] { db.execute(QStringLiteral("UPDATE %1 SET sezon = 1").arg(q(table))); });
    } else if (is(table, "TYPE_MENU") && is(column, "allDays")) {
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET allDays = ?").arg(q(table)),
                       {db::Value::fromBool(true)});
        });
    }
}

// The first row (in INF the only one) receives the column's first value.
void writeFirstValue(db::Database& db, const QString& table, const AddedColumn& c) {
    const db::Value first = FirstRowId(db, table);
    if (first.isNull())
        return;
    db::Value value;
    if (is(c.field.name, "NewSanpin")) {
        const db::Value sanPin = db.scalar(
            QStringLiteral("SELECT sanPin FROM %1 WHERE rowid = ?").arg(q(table)), {first});
        value = sanPin.toBool() ? 1 : 0;
    } else if (c.firstValue && !(c.firstValue->isText() && c.firstValue->toString().isEmpty())) {
        value = *c.firstValue;
    } else {
        return;
    }
    db.execute(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(q(table), q(c.field.name)),
        {value, first});
}

// Cards of an older file all belong to collection 1, which must then exist.
void pointCardsAtFirstCollection(db::Database& db, const QString& table) {
    if (db.execute(QStringLiteral("UPDATE %1 SET id_receptur = 1").arg(q(table))) == 0)
        return;
    const QString receptur = db::findTable(db, QStringLiteral("RECEPTUR"));
    if (receptur.isEmpty() ||
        !db.scalar(QStringLiteral("SELECT ID FROM %1 WHERE ID = 1").arg(q(receptur))).isNull())
        return;
    db.insert(receptur, {{QStringLiteral("ID"), 1},
                         {QStringLiteral("namev"), QStringLiteral("Сборник")},
                         {QStringLiteral("namesh"), QStringLiteral("Сборник")}});
}

// The card number is kept as text: the number's text with a decimal point.
void copyNumbersAsText(db::Database& db, const QString& table) {
    const db::RowSet rows = db.query(
        QStringLiteral("SELECT id, number1 FROM %1 WHERE number1 IS NOT NULL").arg(q(table)));
    for (const db::Row& r : rows)
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET number = ? WHERE id = ?").arg(q(table)),
                       {db::Value(r.at(1).toString()), r.at(0)});
        });
}

void migrate(db::Database& db, const AddColumnEntry& entry, const QString& table,
             const QString& column) {
    if (entry.number == 22) {
        Attempt(db, [&] { pointCardsAtFirstCollection(db, table); });
    } else if (is(entry.table, "INF") && is(column, "ImPP")) {
        db.execute(QStringLiteral("UPDATE %1 SET ImPP = ImP WHERE rowid = ?").arg(q(table)),
                   {FirstRowId(db, table)});
    } else if (is(entry.table, "INF") && is(column, "Galka")) {
        db.execute(QStringLiteral("UPDATE %1 SET Galka = ? WHERE rowid = ?").arg(q(table)),
                   {db::Value::fromBool(true), FirstRowId(db, table)});
    } else if (entry.number == 15) {
        db.execute(QStringLiteral("UPDATE %1 SET qv = round(quantity_eatings * quantity_vita, 3)")
                       .arg(q(table)));
    }

    // Fixes every row of the entry's table; a fix that fails leaves the rows as they were.
    switch (entry.number) {
    case 4:
    case 12:
        // Batches and order lines without a store go to store 1. A store already recorded
        // is the user's data and stays.
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET IDSS = 1 WHERE IDSS IS NULL OR IDSS = 0")
                           .arg(q(table)));
        });
        break;
    case 5: {
        static const char* const losses[] = {"pr_fat", "pr_protein", "pr_carbohyd", "pr_c", "pr_ca",
                                             "pr_fe",  "pr_call",    "pr_b1",       "pr_b2"};
        for (const char* loss : losses)
            if (is(column, loss))
                Attempt(db, [&] {
                    db.execute(QStringLiteral("UPDATE %1 SET %2 = 0").arg(q(table), q(column)));
                });
        break;
    }
    case 6:
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET quantity = quantity1").arg(q(table)));
        });
        break;
    case 7:
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET wordAll = ?, allrazd = ?").arg(q(table)),
                       {db::Value::fromBool(false), db::Value::fromBool(true)});
        });
        break;
    case 10:
        Attempt(db, [&] { copyNumbersAsText(db, table); });
        break;
    case 20:
        Attempt(db, [&] {
            db.execute(QStringLiteral("UPDATE %1 SET ispCard = ? WHERE upper(shname) IN "
                                      "(?, ?, ?, ?, ?)")
                           .arg(q(table)),
                       {db::Value::fromBool(true), "CA", "FE", "B1", "B2", "C"});
        });
        break;
    default:
        break;
    }
}

} // namespace

void AddMissingColumns(db::Database& db) {
    for (const AddColumnEntry& entry : AddColumnList()) {
        const QString table = db::findTable(db, entry.table);
        if (table.isEmpty()) {
            prompt::critical(MissingTableText(entry.table));
            throw OpenAborted{};
        }
        try {
            db::Transaction t(db);
            for (const AddedColumn& c : entry.columns) {
                if (!FindColumn(db, table, c.field.name).isEmpty())
                    continue;
                makeColumn(db, entry, table, c.field);
                fillNewColumn(db, table, c.field.name);
                if (entryHasFirstValues(entry))
                    writeFirstValue(db, table, c);
                migrate(db, entry, table, c.field.name);
            }
            t.commit();
        } catch (const db::Error&) {
            prompt::critical(StructureFailureText(entry.table));
            throw OpenAborted{};
        }
    }
}

} // namespace database::detail
