#include "batchbalances.h"

namespace stock {

namespace {

db::Value id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

// Dates are kept as ISO text, a moment with its time after the day: everything before the
// next day's start belongs to the day.
db::Value dayEnd(const QDate& day) {
    return db::Value::fromDate(day.addDays(1));
}

} // namespace

BatchRemaindersSql BatchRemaindersCte(std::int64_t storageId, const QDate& day,
                                      const BatchFilter& filter) {
    BatchRemaindersSql out;
    out.params = {dayEnd(day), id(filter.leaveOutExpenseLine), id(filter.leaveOutWriteOffLine),
                  id(filter.leaveOutExpenseDocument)};
    QString narrowing;
    const auto narrow = [&](const QString& test, std::int64_t value) {
        out.params.push_back(id(value));
        narrowing += QStringLiteral(" AND %1?%2").arg(test).arg(out.params.size());
    };
    if (storageId != AnyStorage)
        narrow(QStringLiteral("s.IDSS="), storageId);
    else if (!filter.withoutStorage)
        narrowing +=
            QStringLiteral(" AND EXISTS (SELECT 1 FROM storages AS ss WHERE ss.IDSS=s.IDSS)");
    if (filter.productId)
        narrow(QStringLiteral("s.id_product="), *filter.productId);
    if (filter.unitId)
        narrow(QStringLiteral("s.id_ed_izmer="), *filter.unitId);
    if (filter.batchId)
        narrow(QStringLiteral("s.id="), *filter.batchId);
    // Each batch's expenses and write-offs are summed through the indexes on their batch,
    // so that one product's batches cost a few lookups and a whole storage one pass; the
    // remainders are made once, whatever the statement that reads them does with them.
    out.cte = QStringLiteral(
                  "batch_counted AS (SELECT s.id AS id, s.quantity AS quantity, "
                  "s.id_product AS id_product, s.id_ed_izmer AS id_ed_izmer FROM storage AS s "
                  "LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE "
                  "iif(s.status=-1,s.status,r.status)=-1 "
                  "AND iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)<?1%1), "
                  "batch_remainder AS MATERIALIZED (SELECT b.id AS id, b.id_product AS id_product, "
                  "b.id_ed_izmer AS id_ed_izmer, b.quantity AS quantity, ifnull(b.quantity,0)"
                  "-max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN expence_docum AS d "
                  "ON d.id=e.id_expence_docum WHERE e.id_storage=b.id AND d.status=-1 "
                  "AND d.ddate<?1 AND e.id<>?2 AND e.id_expence_docum<>?4),0),0)"
                  "-max(ifnull((SELECT sum(p.quantity) FROM spisanie_point AS p JOIN spisanie AS w "
                  "ON w.id=p.id_spisanie WHERE p.id_storage=b.id AND w.status=-1 "
                  "AND w.wdate<?1 AND p.id<>?3),0),0) AS ostatok FROM batch_counted AS b)")
                  .arg(narrowing);
    return out;
}

std::vector<BatchRemainder> CountedBatchRemainders(db::Database& database, std::int64_t storageId,
                                                   const QDate& day, const BatchFilter& filter) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(storageId, day, filter);
    std::vector<BatchRemainder> out;
    database.forEachRow(QStringLiteral("WITH ") + remainders.cte +
                            QStringLiteral(" SELECT o.id AS id, o.id_product AS id_product, "
                                           "o.id_ed_izmer AS id_ed_izmer, o.quantity AS quantity, "
                                           "o.ostatok AS ostatok FROM batch_remainder AS o "
                                           "ORDER BY o.id"),
                        remainders.params, [&out](const db::Row& row) {
                            out.push_back({row.at(0).toInt64(), row.at(1).toInt64(),
                                           row.at(2).toInt64(), row.at(3).toDouble(),
                                           row.at(4).toDouble()});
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
