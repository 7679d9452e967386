#include "expiredstock.h"

#include "batchbalances.h"

#include "calc/documentsum.h"
#include "core/boundset.h"
#include "core/dbhelpers.h"
#include "core/docnumbering.h"
#include "db/sqlfunctions.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <algorithm>
#include <unordered_map>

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

namespace {

// Whether a counted batch of a positive quantity has a sell-by date before the day.
bool AnythingExpired(db::Database& database, const QDate& day) {
    return database
        .queryFirst(QStringLiteral("SELECT s.id AS id FROM storage AS s LEFT JOIN receipt AS r "
                                   "ON r.id=s.id_receipt WHERE iif(s.status=-1,s.status,"
                                   "r.status)=-1 AND ifnull(s.date_realization,'')<>'' AND "
                                   "s.date_realization<? AND s.quantity>0 LIMIT 1"),
                    {db::Value::fromDate(day)})
        .has_value();
}

// In the order of product names as the database compares them (a product without a name
// first), then of batch keys. The names are ranked once, not compared for every line.
void SortByProductName(db::Database& database, std::vector<ExpiredLine>& lines) {
    std::vector<std::int64_t> products;
    for (const ExpiredLine& line : lines)
        products.push_back(line.productId);
    std::vector<std::pair<QString, std::int64_t>> named;
    database.forEachRow(QStringLiteral("SELECT p.id AS id, p.pname AS pname FROM products AS p "
                                       "WHERE p.id IN (SELECT value FROM json_each(?)) AND "
                                       "p.pname IS NOT NULL"),
                        {core::IdSet(products)}, [&named](const db::Row& row) {
                            named.emplace_back(row.at(1).toString(), row.at(0).toInt64());
                        });
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return db::compareNoCase(a.first, b.first) < 0;
    });
    std::unordered_map<std::int64_t, int> rank;
    int r = 0;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i == 0 || db::compareNoCase(named[i - 1].first, named[i].first) != 0)
            ++r;
        rank[named[i].second] = r;
    }
    const auto rankOf = [&rank](std::int64_t product) {
        const auto found = rank.find(product);
        return found == rank.end() ? 0 : found->second;
    };
    std::sort(lines.begin(), lines.end(), [&](const ExpiredLine& a, const ExpiredLine& b) {
        const int ra = rankOf(a.productId), rb = rankOf(b.productId);
        return ra != rb ? ra < rb : a.batchId < b.batchId;
    });
}

} // namespace

std::optional<double> ExpiredTotal(db::Database& database, const QDate& day) {
    const db::Value day0 = db::Value::fromDate(day);
    if (!AnythingExpired(database, day))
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
                           "FROM batch_remainder AS b JOIN storage AS s ON s.id=b.id WHERE "
                           "ifnull(s.date_realization,'')<>'' AND s.date_realization<=? AND "
                           "round(b.ostatok,3)>0"),
        params, [&out](const db::Row& row) {
            out.push_back({row.at(0).toInt64(), row.at(1).toInt64(), row.at(2).toDouble()});
        });
    SortByProductName(database, out);
    return out;
}

std::vector<ExpiredLine> ExpiredStockToWriteOff(db::Database& database, const QDate& day,
                                                int digits) {
    if (!AnythingExpired(database, day))
        return {};
    // The remainders of every counted batch, of any storage or none, made once: the total
    // takes those of any storage, the lines those of existing storages.
    BatchFilter everyBatch;
    everyBatch.withoutStorage = true;
    const std::vector<BatchRemainder> remainders =
        CountedBatchRemainders(database, AnyStorage, day, everyBatch);
    const db::Value day0 = db::Value::fromDate(day);
    std::optional<double> total;
    std::vector<ExpiredLine> lines;
    auto at = remainders.begin();
    // The batches due by the day, in the order of their keys as the remainders come.
    database.forEachRow(
        QStringLiteral("SELECT s.id AS id, s.date_realization<?1 AS past, EXISTS (SELECT 1 FROM "
                       "storages AS ss WHERE ss.IDSS=s.IDSS) AS stored FROM storage AS s WHERE "
                       "ifnull(s.date_realization,'')<>'' AND s.date_realization<=?1 "
                       "ORDER BY s.id"),
        {day0}, [&](const db::Row& row) {
            const std::int64_t batch = row.at(0).toInt64();
            while (at != remainders.end() && at->batchId < batch)
                ++at;
            if (at == remainders.end() || at->batchId != batch)
                return;
            if (row.at(1).toBool() && at->remainder > 0)
                total = (total ? *total : 0.0) + at->remainder;
            if (row.at(2).toBool() && vb::Round(at->remainder, 3) > 0)
                lines.push_back({batch, at->productId, at->remainder});
        });
    if (!total || vb::Round(*total, digits) <= 0)
        return {};
    SortByProductName(database, lines);
    return lines;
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
    // Only batches of existing storages can be written off: with none of them, there is
    // nothing to ask about and no empty document to write.
    const std::vector<ExpiredLine> lines = ExpiredStockToWriteOff(*database, today, 3);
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
