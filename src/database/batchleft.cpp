/*
 * Keeps the SQLite table batch_left equal to each stock batch's remainder after its posted expense
 * and write-off lines. It does this by building SQL text for one remainder expression, a per-batch
 * refresh and fifteen triggers. KeepBatchRemainders installs the table and the triggers when any
 * of them is absent, filling the table through RebuildBatchRemainders before the triggers are
 * created. From then on the triggers refresh the touched batches inside the statement that writes
 * storage, expense, spisanie_point, expence_docum or spisanie. BatchRemainderMismatches recomputes
 * every remainder with grouped sums and counts the rows that disagree.
 */
#include "batchleft.h"

#include "db/transaction.h"

#include <QSet>

#include <vector>

namespace database {

namespace {

// Less than this either way is nothing left: lines that take a batch whole, written to three
// decimals, leave it a few units of the last binary place off nought.
const QString Nought = QStringLiteral("1e-9");

// What is left of the batch whose key is written in place of %1 after all its posted lines:
// each sum through the index on the batch, as a remainder at a day sums them.
QString LeftOf(const QString& batch) {
    return QStringLiteral(
               "ifnull(s.quantity,0)-max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN "
               "expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 AND "
               "e.id_storage=%1),0),0)-max(ifnull((SELECT sum(p.quantity) FROM spisanie_point "
               "AS p JOIN spisanie AS w ON w.id=p.id_spisanie WHERE w.status=-1 AND "
               "p.id_storage=%1),0),0)")
        .arg(batch);
}

// Writes anew the rows of the batches the subquery names (column id_storage, or a key).
QString Refresh(const QString& batches) {
    // The subquery text is put in twice. The DELETE first clears every named row, so a batch whose
    // remainder is now nought, or whose storage row is gone, ends with no row. The INSERT then
    // writes back only batches still in storage whose remainder lies beyond a billionth. Example:
    // a batch with 4.5 left that gets a posted expense of 4.5 drops to 0 and loses its row.
    return QStringLiteral("DELETE FROM batch_left WHERE id IN (%1); INSERT OR REPLACE INTO "
                          "batch_left (id, ostatok) SELECT k.id, k.o FROM (SELECT s.id AS id, %2 "
                          "AS o FROM storage AS s WHERE s.id IN (%1)) AS k WHERE abs(k.o)>%3;")
        .arg(batches, LeftOf(QStringLiteral("s.id")), Nought);
}

// One trigger as three texts, which KeepBatchRemainders joins into CREATE TRIGGER name event BEGIN
// body END. The name is also what Kept looks for in sqlite_master.
struct Trigger {
    QString name;
    QString event; // "AFTER ... ON table [WHEN ...]"
    QString body;
};

// A batch's row follows its quantity, its lines and their documents' status; a line counts
// only while its document is posted, so a draft's lines cost nothing to write.
std::vector<Trigger> Triggers() {
    const QString newBatch = QStringLiteral("SELECT NEW.id");
    // Both keys are refreshed on an update. When a batch's id changes, OLD.id is no longer in
    // storage, so Refresh only deletes its row, and NEW.id gets the new one.
    const QString oldAndNewBatch = QStringLiteral("SELECT OLD.id UNION SELECT NEW.id");
    // %1 is filled with NEW or OLD. A line whose document does not exist reads a null status, so
    // the WHEN test is not true and the trigger does not fire.
    const QString expensePosted = QStringLiteral(
        "(SELECT d.status FROM expence_docum AS d WHERE d.id=%1.id_expence_docum)=-1");
    const QString writeOffPosted =
        QStringLiteral("(SELECT w.status FROM spisanie AS w WHERE w.id=%1.id_spisanie)=-1");
    // Used for line updates: a line moved from one batch to another changes the remainders of
    // both.
    const QString lineBatches = QStringLiteral("SELECT OLD.id_storage UNION SELECT NEW.id_storage");
    // Storage triggers fire whatever the documents say. Line triggers fire only when the line's
    // document is posted before or after the change. Document triggers fire only when the posted
    // state flips, or when the id changes while posted, and they refresh every batch among the
    // lines of the old and new id. Deleting a posted document leaves its lines, but the refresh no
    // longer finds the document, so they stop counting.
    return {
        {QStringLiteral("batch_left_storage_insert"), QStringLiteral("AFTER INSERT ON storage"),
         Refresh(newBatch)},
        {QStringLiteral("batch_left_storage_update"),
         QStringLiteral("AFTER UPDATE OF id, quantity ON storage"), Refresh(oldAndNewBatch)},
        {QStringLiteral("batch_left_storage_delete"), QStringLiteral("AFTER DELETE ON storage"),
         QStringLiteral("DELETE FROM batch_left WHERE id=OLD.id;")},
        {QStringLiteral("batch_left_expense_insert"),
         QStringLiteral("AFTER INSERT ON expense WHEN ") + expensePosted.arg(QStringLiteral("NEW")),
         Refresh(QStringLiteral("SELECT NEW.id_storage"))},
        {QStringLiteral("batch_left_expense_update"),
         QStringLiteral("AFTER UPDATE OF id_storage, quantity, id_expence_docum ON expense WHEN ") +
             expensePosted.arg(QStringLiteral("OLD")) + QStringLiteral(" OR ") +
             expensePosted.arg(QStringLiteral("NEW")),
         Refresh(lineBatches)},
        {QStringLiteral("batch_left_expense_delete"),
         QStringLiteral("AFTER DELETE ON expense WHEN ") + expensePosted.arg(QStringLiteral("OLD")),
         Refresh(QStringLiteral("SELECT OLD.id_storage"))},
        {QStringLiteral("batch_left_expence_docum_insert"),
         QStringLiteral("AFTER INSERT ON expence_docum WHEN NEW.status=-1"),
         Refresh(QStringLiteral("SELECT id_storage FROM expense WHERE id_expence_docum=NEW.id"))},
        {QStringLiteral("batch_left_expence_docum_update"),
         QStringLiteral("AFTER UPDATE OF id, status ON expence_docum WHEN (OLD.status=-1)<>"
                        "(NEW.status=-1) OR (OLD.id<>NEW.id AND (OLD.status=-1 OR "
                        "NEW.status=-1))"),
         Refresh(QStringLiteral("SELECT id_storage FROM expense WHERE id_expence_docum IN "
                                "(OLD.id, NEW.id)"))},
        {QStringLiteral("batch_left_expence_docum_delete"),
         QStringLiteral("AFTER DELETE ON expence_docum WHEN OLD.status=-1"),
         Refresh(QStringLiteral("SELECT id_storage FROM expense WHERE id_expence_docum=OLD.id"))},
        {QStringLiteral("batch_left_spisanie_point_insert"),
         QStringLiteral("AFTER INSERT ON spisanie_point WHEN ") +
             writeOffPosted.arg(QStringLiteral("NEW")),
         Refresh(QStringLiteral("SELECT NEW.id_storage"))},
        {QStringLiteral("batch_left_spisanie_point_update"),
         QStringLiteral("AFTER UPDATE OF id_storage, quantity, id_spisanie ON spisanie_point "
                        "WHEN ") +
             writeOffPosted.arg(QStringLiteral("OLD")) + QStringLiteral(" OR ") +
             writeOffPosted.arg(QStringLiteral("NEW")),
         Refresh(lineBatches)},
        {QStringLiteral("batch_left_spisanie_point_delete"),
         QStringLiteral("AFTER DELETE ON spisanie_point WHEN ") +
             writeOffPosted.arg(QStringLiteral("OLD")),
         Refresh(QStringLiteral("SELECT OLD.id_storage"))},
        {QStringLiteral("batch_left_spisanie_insert"),
         QStringLiteral("AFTER INSERT ON spisanie WHEN NEW.status=-1"),
         Refresh(QStringLiteral("SELECT id_storage FROM spisanie_point WHERE id_spisanie=NEW.id"))},
        {QStringLiteral("batch_left_spisanie_update"),
         QStringLiteral("AFTER UPDATE OF id, status ON spisanie WHEN (OLD.status=-1)<>"
                        "(NEW.status=-1) OR (OLD.id<>NEW.id AND (OLD.status=-1 OR "
                        "NEW.status=-1))"),
         Refresh(QStringLiteral("SELECT id_storage FROM spisanie_point WHERE id_spisanie IN "
                                "(OLD.id, NEW.id)"))},
        {QStringLiteral("batch_left_spisanie_delete"),
         QStringLiteral("AFTER DELETE ON spisanie WHEN OLD.status=-1"),
         Refresh(QStringLiteral("SELECT id_storage FROM spisanie_point WHERE id_spisanie=OLD.id"))},
    };
}

// Reads the names of all tables and triggers once. Answers true only when batch_left and every
// listed trigger name exist. Names alone are compared, so a trigger present under a listed name
// counts as kept whatever its body says.
bool Kept(db::Database& db) {
    QSet<QString> present;
    db.forEachRow(QStringLiteral("SELECT name AS name FROM sqlite_master WHERE type IN "
                                 "('table','trigger')"),
                  {}, [&present](const db::Row& row) { present.insert(row.at(0).toString()); });
    if (!present.contains(QStringLiteral("batch_left")))
        return false;
    for (const Trigger& t : Triggers())
        if (!present.contains(t.name))
            return false;
    return true;
}

} // namespace

// Applies the same filter as Refresh, but over every storage row at once after emptying the table.
// Rows of batches no longer in storage are removed by the DELETE.
void RebuildBatchRemainders(db::Database& db) {
    db.execute(QStringLiteral("DELETE FROM batch_left"));
    db.execute(QStringLiteral("INSERT INTO batch_left (id, ostatok) SELECT k.id, k.o FROM (SELECT "
                              "s.id AS id, %1 AS o FROM storage AS s) AS k WHERE abs(k.o)>%2")
                   .arg(LeftOf(QStringLiteral("s.id")), Nought));
}

void KeepBatchRemainders(db::Database& db) {
    // When everything is present nothing is written, so an up-to-date file costs one read of
    // sqlite_master per start.
    if (Kept(db))
        return;
    db::Transaction transaction(db);
    // Every listed trigger is dropped first because CREATE TRIGGER below has no IF NOT EXISTS. A
    // partial set left in the file would otherwise make that statement fail on the first name
    // already present.
    for (const Trigger& t : Triggers())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + t.name);
    // IF NOT EXISTS keeps a table that is already there; its rows are replaced by the rebuild that
    // follows.
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS batch_left (id INTEGER PRIMARY KEY, ostatok DOUBLE NOT NULL)"));
    RebuildBatchRemainders(db);
    // The triggers come after the fill. The fill writes only batch_left, which no trigger watches.
    for (const Trigger& t : Triggers())
        db.execute(
            QStringLiteral("CREATE TRIGGER %1 %2 BEGIN %3 END").arg(t.name, t.event, t.body));
    transaction.commit();
}

// Adds two counts. The first counts batches whose recomputed remainder differs from their row by
// more than a billionth, a missing row reading as 0: a batch with 4.5 left and no row counts, and
// so does a row holding 3 for a batch with nothing left. The second counts rows whose batch is no
// longer in storage.
long long BatchRemainderMismatches(db::Database& db) {
    // Summed here once per kind of line rather than per batch, so that the check does not
    // repeat the table's own way of reckoning; sums in another order may differ in the last
    // bits, which the comparison allows.
    return db
        .scalar(QStringLiteral(
            "WITH e AS (SELECT e.id_storage AS id, sum(e.quantity) AS q FROM expense AS e JOIN "
            "expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 GROUP BY "
            "e.id_storage), w AS (SELECT p.id_storage AS id, sum(p.quantity) AS q FROM "
            "spisanie_point AS p JOIN spisanie AS x ON x.id=p.id_spisanie WHERE x.status=-1 "
            "GROUP BY p.id_storage), f AS (SELECT s.id AS id, ifnull(s.quantity,0)-"
            "max(ifnull(e.q,0),0)-max(ifnull(w.q,0),0) AS o FROM storage AS s LEFT JOIN e ON "
            "e.id=s.id LEFT JOIN w ON w.id=s.id) SELECT (SELECT count(*) FROM f LEFT JOIN "
            "batch_left AS k ON k.id=f.id WHERE abs(f.o-ifnull(k.ostatok,0))>1e-9) + (SELECT "
            "count(*) FROM batch_left AS k WHERE NOT EXISTS (SELECT 1 FROM storage AS s WHERE "
            "s.id=k.id)) AS n"))
        .toInt64();
}

} // namespace database
