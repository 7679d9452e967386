#include "requirementbalances.h"
#include "requirementids.h"

#include "db/transaction.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace menureq {

namespace {

// The batch remainders of the shared routine, made for the products asked alone. With no
// store named, batches of every storage count, of one that is gone or of none too.
stock::BatchRemaindersSql Remainders(const QDate& day, std::int64_t storeId,
                                     std::int64_t leftOutExpense,
                                     const std::vector<std::int64_t>& products) {
    stock::BatchFilter filter;
    if (leftOutExpense > 0)
        filter.leaveOutExpenseDocument = leftOutExpense;
    filter.withoutStorage = storeId <= 0;
    filter.productIds = products;
    return stock::BatchRemaindersCte(storeId > 0 ? storeId : stock::AnyStorage, day, filter);
}

} // namespace

std::unordered_map<std::int64_t, double> ProductBalances(db::Database& database, const QDate& day,
                                                         std::int64_t storeId,
                                                         std::int64_t leftOutExpense,
                                                         const std::vector<std::int64_t>& products,
                                                         GramRounding rounding) {
    std::unordered_map<std::int64_t, double> out;
    if (products.empty() || !day.isValid())
        return out;
    const stock::BatchRemaindersSql remainders = Remainders(day, storeId, leftOutExpense, products);
    const QString sql =
        QStringLiteral("WITH ") + remainders.cte +
        QStringLiteral(", product_grams AS (SELECT b.id_product AS pid, sum(b.ostatok*u.koef) AS "
                       "grams FROM batch_remainder AS b LEFT JOIN ed_izmer AS u ON "
                       "u.id=b.id_ed_izmer GROUP BY b.id_product) SELECT g.pid AS pid, g.grams AS "
                       "grams, pu.koef AS "
                       "koef FROM product_grams AS g JOIN products AS p ON p.id=g.pid "
                       "JOIN ed_izmer AS pu ON pu.id=p.id_ed_izmer");
    database.forEachRow(sql, remainders.params, [&](const db::Row& row) {
        const double factor = row.at(2).toDouble();
        if (row.at(1).isNull() || factor == 0)
            return;
        double grams = row.at(1).toDouble();
        if (rounding == GramRounding::WholeGrams)
            grams = vb::Round(grams, 0);
        out[row.at(0).toInt64()] = grams / factor;
    });
    return out;
}

std::int64_t ApprovedExpenseOfDayMenu(db::Database& database, std::int64_t dayMenuId) {
    const db::Value expense = database.scalar(
        QStringLiteral("SELECT t.id_ex AS id_ex FROM MENUTR AS t WHERE t.status=-1 AND EXISTS "
                       "(SELECT 1 FROM MENUTM AS l WHERE l.IDM=t.IDM AND l.ID_day_menu=?) "
                       "ORDER BY t.IDM LIMIT 1"),
        {Id(dayMenuId)});
    return expense.isNull() ? -1 : expense.toInt64();
}

QDate DayMenuDate(db::Database& database, std::int64_t dayMenuId) {
    return database
        .scalar(QStringLiteral("SELECT ddate AS ddate FROM day_menu WHERE id=?"), {Id(dayMenuId)})
        .toDate();
}

std::vector<std::int64_t> DraftProducts(db::Database& database, std::int64_t draftId) {
    std::vector<std::int64_t> out;
    database.forEachRow(QStringLiteral("SELECT DISTINCT id_product AS id_product FROM "
                                       "MENUTR_POINT1 WHERE IDM1=? AND id_product IS NOT NULL"),
                        {Id(draftId)},
                        [&out](const db::Row& row) { out.push_back(row.at(0).toInt64()); });
    return out;
}

void RefreshDraftBalances(db::Database& database, std::int64_t draftId, std::int64_t dayMenuId,
                          std::int64_t storeId, std::int64_t leftOutExpense) {
    const std::vector<std::int64_t> products = DraftProducts(database, draftId);
    const auto balances = ProductBalances(database, DayMenuDate(database, dayMenuId), storeId,
                                          leftOutExpense, products, GramRounding::WholeGrams);
    // Each line by its key: every line of a product takes its product's balance.
    db::Transaction transaction(database);
    const db::RowSet lines = database.query(
        QStringLiteral("SELECT IDMP1 AS idmp1, id_product AS id_product FROM MENUTR_POINT1 "
                       "WHERE IDM1=?"),
        {Id(draftId)});
    for (const db::Row& line : lines) {
        const auto found = balances.find(line.at(1).toInt64());
        database.execute(QStringLiteral("UPDATE MENUTR_POINT1 SET ost=? WHERE IDMP1=?"),
                         {found != balances.end() ? found->second : 0.0, line.at(0)});
    }
    transaction.commit();
}

std::vector<IssueBatch> IssueBatches(db::Database& database, const QDate& day, std::int64_t storeId,
                                     const std::vector<std::int64_t>& products,
                                     std::int64_t leftOutDocument) {
    std::vector<IssueBatch> out;
    if (products.empty() || !day.isValid())
        return out;
    std::unordered_map<std::int64_t, double> factors;
    database.forEachNumberRow(
        QStringLiteral("SELECT u.id AS id, u.koef AS koef FROM ed_izmer AS u"), {},
        [&factors](const db::NumberRow& row) { factors[row.integer(0)] = row.real(1); });
    // The remainders with their dates in one pass of the shared routine, then put in issue
    // order here.
    stock::BatchFilter filter;
    filter.withoutStorage = storeId <= 0;
    filter.productIds = products;
    filter.leaveOutExpenseDocument = leftOutDocument;
    struct Placed {
        IssueBatch batch;
        db::OrderValue sellBy;
        db::OrderValue dated;
    };
    // Room for every batch at once when every batch is read: growing by steps through tens
    // of thousands of rows costs more than reading them.
    std::vector<Placed> batches;
    if (stock::ReadsEveryBatch(filter))
        batches.reserve(static_cast<std::size_t>(
            database.scalar(QStringLiteral("SELECT count(*) AS n FROM storage")).toInt64()));
    stock::ForEachCountedDatedBatchRemainder(
        database, storeId > 0 ? storeId : stock::AnyStorage, day, filter,
        [&](const stock::DatedBatchRemainder& b) {
            const auto factor = b.unitNamed ? factors.find(b.unitId) : factors.end();
            batches.push_back({{b.batchId, b.productId, b.remainder,
                                factor != factors.end() ? factor->second : 0.0},
                               b.sellBy,
                               b.dated});
        });
    // The batches stay where they are read; only their places are sorted, each beside its
    // product, so that most comparisons are settled without reaching the batch itself.
    std::vector<std::pair<std::int64_t, std::uint32_t>> order(batches.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = {batches[i].batch.productId, i};
    std::sort(order.begin(), order.end(), [&batches](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first < y.first;
        const Placed& a = batches[x.second];
        const Placed& b = batches[y.second];
        if (const int c = a.sellBy.compare(b.sellBy); c != 0)
            return c < 0;
        if (const int c = a.dated.compare(b.dated); c != 0)
            return c < 0;
        return a.batch.batchId < b.batch.batchId;
    });
    out.reserve(batches.size());
    for (const auto& placed : order)
        out.push_back(batches[placed.second].batch);
    return out;
}

} // namespace menureq
