#include "batchbalances.h"

#include "calc/boundset.h"

#include <algorithm>
#include <unordered_map>

namespace stock {

namespace {

// Dates are kept as ISO text, a moment with its time after the day: everything before the
// next day's start belongs to the day.
db::Value dayEnd(const QDate& day) {
    return db::Value::fromDate(day.addDays(1));
}

// The posted expense and write-off lines up to the day that a remainder takes off: ?1 the
// next day's start, ?2 and ?3 the left-out lines, ?4 the left-out expense document. Each
// batch sums its own lines through the indexes on the batch, a few lookups a batch: on the
// ten-year kitchen as cheap as summing all lines per batch once and joining them back.
const QString PostedExpenseLines = QStringLiteral(
    "FROM expense AS e JOIN expence_docum AS d ON d.id=e.id_expence_docum WHERE d.status=-1 "
    "AND d.ddate<?1 AND e.id<>?2 AND e.id_expence_docum<>?4");
const QString PostedWriteOffLines = QStringLiteral(
    "FROM spisanie_point AS p JOIN spisanie AS w ON w.id=p.id_spisanie WHERE w.status=-1 "
    "AND w.wdate<?1 AND p.id<>?3");

} // namespace

BatchRemaindersSql BatchRemaindersCte(std::int64_t storageId, const QDate& day,
                                      const BatchFilter& filter) {
    BatchRemaindersSql out;
    out.params = {dayEnd(day), db::Value(filter.leaveOutExpenseLine),
                  db::Value(filter.leaveOutWriteOffLine),
                  db::Value(filter.leaveOutExpenseDocument)};
    QString narrowing;
    const auto narrow = [&](const QString& test, std::int64_t value) {
        out.params.push_back(db::Value(value));
        narrowing += QStringLiteral(" AND %1?%2").arg(test).arg(out.params.size());
    };
    if (storageId != AnyStorage)
        narrow(QStringLiteral("s.IDSS="), storageId);
    else if (!filter.withoutStorage)
        narrowing +=
            QStringLiteral(" AND EXISTS (SELECT 1 FROM storages AS ss WHERE ss.IDSS=s.IDSS)");
    if (filter.productId)
        narrow(QStringLiteral("s.id_product="), *filter.productId);
    if (filter.productIds) {
        // Past a few products the batches are read in the order they are stored: seeking
        // each product's batches through its index reads the pages of the table at random,
        // several times slower on a file of years.
        out.params.push_back(calc::IdSet(*filter.productIds));
        narrowing += QStringLiteral(" AND %1s.id_product IN (SELECT value FROM json_each(?%2))")
                         .arg(filter.productIds->size() > 20 ? QStringLiteral("+") : QString())
                         .arg(out.params.size());
    }
    if (filter.unitId)
        narrow(QStringLiteral("s.id_ed_izmer="), *filter.unitId);
    if (filter.batchId)
        narrow(QStringLiteral("s.id="), *filter.batchId);
    if (filter.batchIds) {
        out.params.push_back(calc::IdSet(*filter.batchIds));
        narrowing += QStringLiteral(" AND s.id IN (SELECT value FROM json_each(?%1))")
                         .arg(out.params.size());
    }
    out.cte = QStringLiteral(
                  "batch_counted AS (SELECT s.id AS id, s.quantity AS quantity, "
                  "s.id_product AS id_product, s.id_ed_izmer AS id_ed_izmer, "
                  "s.date_realization AS sell_by, iif(s.status=-1, "
                  "ifnull(nullif(s.rddate,''),'1990-01-01'), r.rdate) AS dated FROM storage AS s "
                  "LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE "
                  "iif(s.status=-1,s.status,r.status)=-1 "
                  "AND iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)<?1%1), ")
                  .arg(narrowing) +
              QStringLiteral(
                  "batch_remainder AS MATERIALIZED (SELECT b.id AS id, b.id_product AS id_product, "
                  "b.id_ed_izmer AS id_ed_izmer, b.quantity AS quantity, ifnull(b.quantity,0)"
                  "-max(ifnull((SELECT sum(e.quantity) %1 AND e.id_storage=b.id),0),0)"
                  "-max(ifnull((SELECT sum(p.quantity) %2 AND p.id_storage=b.id),0),0) AS ostatok "
                  "FROM batch_counted AS b)")
                  .arg(PostedExpenseLines, PostedWriteOffLines);
    return out;
}

namespace {

// The posted lines of every batch summed per batch. The lines are read in the order they are
// stored, their documents met through a set of keys, so the file is read in one pass instead
// of a lookup per line; that order adds each batch's lines in the order of their keys, as the
// remainders' own sums add them.
std::unordered_map<std::int64_t, double>
SumsPerBatch(db::Database& database, const BatchRemaindersSql& remainders, const QString& lines) {
    std::unordered_map<std::int64_t, double> out;
    database.forEachRow(QStringLiteral("WITH %1 %2").arg(remainders.cte, lines), remainders.params,
                        [&out](const db::Row& row) {
                            if (!row.at(0).isNull() && !row.at(1).isNull())
                                out[row.at(0).toInt64()] += row.at(1).toDouble();
                        });
    return out;
}

// What a batch takes off for its sums: nothing for a missing or negative one.
double TakenOff(const std::unordered_map<std::int64_t, double>& sums, std::int64_t batchId) {
    const auto found = sums.find(batchId);
    return found != sums.end() ? std::max(found->second, 0.0) : 0.0;
}

// The posted lines as SumsPerBatch reads them: ?1 the next day's start, ?2 and ?3 the left-out
// lines, ?4 the left-out expense document.
const QString ExpenseLinesInStoredOrder = QStringLiteral(
    "SELECT e.id_storage AS id, e.quantity AS q FROM expense AS e WHERE +e.id_expence_docum IN "
    "(SELECT d.id FROM expence_docum AS d WHERE d.status=-1 AND d.ddate<?1) AND e.id<>?2 AND "
    "e.id_expence_docum<>?4");
const QString WriteOffLinesInStoredOrder = QStringLiteral(
    "SELECT p.id_storage AS id, p.quantity AS q FROM spisanie_point AS p WHERE +p.id_spisanie IN "
    "(SELECT w.id FROM spisanie AS w WHERE w.status=-1 AND w.wdate<?1) AND p.id<>?3");

} // namespace

std::vector<BatchRemainder> CountedBatchRemainders(db::Database& database, std::int64_t storageId,
                                                   const QDate& day, const BatchFilter& filter) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(storageId, day, filter);
    std::vector<BatchRemainder> out;
    if (filter.productId || filter.productIds || filter.batchId || filter.batchIds) {
        database.forEachRow(QStringLiteral("WITH ") + remainders.cte +
                                QStringLiteral(" SELECT o.id AS id, o.id_product AS id_product, "
                                               "o.id_ed_izmer AS id_ed_izmer, o.quantity AS "
                                               "quantity, o.ostatok AS ostatok FROM "
                                               "batch_remainder AS o ORDER BY o.id"),
                            remainders.params, [&out](const db::Row& row) {
                                out.push_back({row.at(0).toInt64(), row.at(1).toInt64(),
                                               row.at(2).toInt64(), row.at(3).toDouble(),
                                               row.at(4).toDouble()});
                            });
        return out;
    }
    // Many batches: each kind of line is summed per batch in one pass and met with the
    // batches, instead of a lookup per batch.
    const auto expenses = SumsPerBatch(database, remainders, ExpenseLinesInStoredOrder);
    const auto writeOffs = SumsPerBatch(database, remainders, WriteOffLinesInStoredOrder);
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id AS id, b.id_product AS id_product, b.id_ed_izmer AS "
                           "id_ed_izmer, b.quantity AS quantity FROM batch_counted AS b "
                           "ORDER BY b.id"),
        remainders.params, [&](const db::Row& row) {
            const std::int64_t batch = row.at(0).toInt64();
            const double quantity = row.at(3).toDouble();
            out.push_back({batch, row.at(1).toInt64(), row.at(2).toInt64(), quantity,
                           quantity - TakenOff(expenses, batch) - TakenOff(writeOffs, batch)});
        });
    return out;
}

std::vector<ProductRemainder> ProductRemainders(db::Database& database, std::int64_t storageId,
                                                const QDate& day, const BatchFilter& filter) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(storageId, day, filter);
    std::vector<ProductRemainder> out;
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id_product AS id, sum(b.ostatok*ifnull(e.koef,0)) AS grams, "
                           "ifnull(pe.koef,0) AS koef FROM batch_remainder AS b LEFT JOIN "
                           "ed_izmer AS e ON e.id=b.id_ed_izmer LEFT JOIN products AS p ON "
                           "p.id=b.id_product LEFT JOIN ed_izmer AS pe ON pe.id=p.id_ed_izmer "
                           "GROUP BY b.id_product ORDER BY b.id_product"),
        remainders.params, [&out](const db::Row& row) {
            const double grams = row.at(1).toDouble();
            const double factor = row.at(2).toDouble();
            out.push_back({row.at(0).toInt64(), grams, factor != 0 ? grams / factor : 0});
        });
    return out;
}

} // namespace stock
