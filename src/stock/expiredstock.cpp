#include "expiredstock.h"

#include "batchbalances.h"

#include "calc/documentsum.h"
#include "core/dbhelpers.h"
#include "core/docnumbering.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/clock.h"
#include "vb/vb.h"

namespace stock {

std::vector<ExpiredBatch> ExpiredBatches(db::Database& database, const QDate& day) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(AnyStorage, day, BatchFilter{});
    db::Params params = remainders.params;
    params.push_back(db::Value::fromDate(day));
    std::vector<ExpiredBatch> out;
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id AS id, b.ostatok AS ostatok FROM batch_remainder AS b "
                           "JOIN storage AS s ON s.id=b.id WHERE ifnull(s.date_realization,'')<>'' "
                           "AND s.date_realization<? AND b.ostatok>0 ORDER BY b.id"),
        params, [&out](const db::Row& row) {
            out.push_back({row.at(0).toInt64(), row.at(1).toDouble()});
        });
    return out;
}

std::optional<double> ExpiredTotal(db::Database& database, const QDate& day) {
    const db::Value day0 = db::Value::fromDate(day);
    const bool any =
        database
            .queryFirst(QStringLiteral("SELECT s.id AS id FROM storage AS s LEFT JOIN receipt AS r "
                                       "ON r.id=s.id_receipt WHERE iif(s.status=-1,s.status,"
                                       "r.status)=-1 AND ifnull(s.date_realization,'')<>'' AND "
                                       "s.date_realization<? AND s.quantity>0 LIMIT 1"),
                        {day0})
            .has_value();
    if (!any)
        return std::nullopt;
    BatchFilter everyBatch;
    everyBatch.withoutStorage = true;
    const BatchRemaindersSql remainders = BatchRemaindersCte(AnyStorage, day, everyBatch);
    db::Params params = remainders.params;
    params.push_back(day0);
    const db::Value total = database.scalar(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT sum(b.ostatok) AS ost FROM batch_remainder AS b JOIN storage "
                           "AS s ON s.id=b.id WHERE ifnull(s.date_realization,'')<>'' AND "
                           "s.date_realization<? AND b.ostatok>0"),
        params);
    if (total.isNull())
        return std::nullopt;
    return total.toDouble();
}

std::vector<ExpiredLine> ExpiredWriteOffLines(db::Database& database, const QDate& day) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(AnyStorage, day, BatchFilter{});
    db::Params params = remainders.params;
    params.push_back(db::Value::fromDate(day));
    std::vector<ExpiredLine> out;
    database.forEachRow(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT b.id AS id, b.id_product AS product, b.ostatok AS ostatok "
                           "FROM batch_remainder AS b JOIN storage AS s ON s.id=b.id LEFT JOIN "
                           "products AS p ON p.id=b.id_product WHERE "
                           "ifnull(s.date_realization,'')<>'' AND s.date_realization<=? AND "
                           "round(b.ostatok,3)>0 ORDER BY p.pname, b.id"),
        params, [&out](const db::Row& row) {
            out.push_back({row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toDouble()});
        });
    return out;
}

std::int64_t WriteExpiredWriteOff(db::Database& database, const std::vector<ExpiredLine>& lines,
                                  const QDate& day) {
    db::Transaction transaction(database);
    const std::int64_t writeOff =
        database.insert(QStringLiteral("spisanie"),
                        {{QStringLiteral("№docum"), core::NextDocNumber(25)},
                         {QStringLiteral("wdate"), db::Value::fromDate(day)},
                         {QStringLiteral("wtime"), db::Value::fromTime(vb::Clock::now().time())},
                         {QStringLiteral("sum"), 0},
                         {QStringLiteral("status"), -1}});
    for (const ExpiredLine& line : lines)
        database.insert(QStringLiteral("spisanie_point"),
                        {{QStringLiteral("id_spisanie"), static_cast<long long>(writeOff)},
                         {QStringLiteral("id_storage"), static_cast<long long>(line.batchId)},
                         {QStringLiteral("quantity"), vb::Round(line.remainder, 3)},
                         {QStringLiteral("why"), QStringLiteral("Истек срок реализации")}});
    calc::UpdateDocumentSum(calc::documentmode::WriteOff, writeOff);
    transaction.commit();
    return writeOff;
}

std::int64_t CalcStockBalances() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return 0;
    const QDate today = vb::Clock::today();
    const std::optional<double> total = ExpiredTotal(*database, today);
    if (!total || vb::Round(*total, 3) <= 0)
        return 0;
    // Only batches of existing storages can be written off: with none of them, there is
    // nothing to ask about and no empty document to write.
    const std::vector<ExpiredLine> lines = ExpiredWriteOffLines(*database, today);
    if (lines.empty())
        return 0;
    if (prompt::question(QStringLiteral("На складе имеются продукты, у которых вышел срок "
                                        "годности. Необходимо утвердить документ списания! "
                                        "\"Да\" - выполнить, \"Нет\" - не выполнять списание."),
                         prompt::Buttons::YesNo, prompt::Answer::Yes,
                         prompt::Icon::Question) != prompt::Answer::Yes)
        return 0;
    return WriteExpiredWriteOff(*database, lines, today);
}

} // namespace stock
