#include "expiredstock.h"

#include "batchbalances.h"

#include "calc/documentsum.h"
#include "core/dbhelpers.h"
#include "core/docnumbering.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/clock.h"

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

std::int64_t WriteExpiredWriteOff(db::Database& database, const std::vector<ExpiredBatch>& batches,
                                  const QDate& day) {
    db::Transaction transaction(database);
    const std::int64_t writeOff =
        database.insert(QStringLiteral("spisanie"),
                        {{QStringLiteral("№docum"), core::NextDocNumber(25)},
                         {QStringLiteral("wdate"), db::Value::fromDate(day)},
                         {QStringLiteral("wtime"), db::Value::fromTime(vb::Clock::now().time())},
                         {QStringLiteral("status"), 0}});
    for (const ExpiredBatch& batch : batches)
        database.insert(QStringLiteral("spisanie_point"),
                        {{QStringLiteral("id_spisanie"), static_cast<long long>(writeOff)},
                         {QStringLiteral("id_storage"), static_cast<long long>(batch.batchId)},
                         {QStringLiteral("quantity"), batch.remainder},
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
    const std::vector<ExpiredBatch> batches = ExpiredBatches(*database, today);
    if (batches.empty())
        return 0;
    if (prompt::question(QStringLiteral("На складе имеются продукты, у которых вышел срок "
                                        "годности. Необходимо утвердить документ списания! "
                                        "\"Да\" - выполнить, \"Нет\" - не выполнять списание."),
                         prompt::Buttons::YesNo, std::nullopt,
                         prompt::Icon::Question) != prompt::Answer::Yes)
        return 0;
    return WriteExpiredWriteOff(*database, batches, today);
}

} // namespace stock
