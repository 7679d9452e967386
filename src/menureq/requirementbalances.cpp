#include "requirementbalances.h"
#include "requirementids.h"

#include "db/transaction.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <algorithm>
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
                                     const std::vector<std::int64_t>& products) {
    std::vector<IssueBatch> out;
    if (products.empty() || !day.isValid())
        return out;
    // The remainders in one pass of the shared routine, then the batches in issue order.
    stock::BatchFilter filter;
    filter.withoutStorage = storeId <= 0;
    filter.productIds = products;
    const std::int64_t store = storeId > 0 ? storeId : stock::AnyStorage;
    // In the order of the batches' keys, as the routine hands them over.
    std::vector<std::pair<std::int64_t, double>> remainders;
    stock::ForEachCountedBatchRemainder(database, store, day, filter,
                                        [&remainders](const stock::BatchRemainder& b) {
                                            remainders.emplace_back(b.batchId, b.remainder);
                                        });
    const stock::BatchRemaindersSql counted = stock::BatchRemaindersCte(store, day, filter);
    out.reserve(remainders.size());
    database.forEachNumberRow(
        QStringLiteral("WITH ") + counted.cte +
            QStringLiteral(" SELECT b.id AS sid, b.id_product AS pid, u.koef AS koef FROM "
                           "batch_counted AS b LEFT JOIN ed_izmer AS u ON u.id=b.id_ed_izmer "
                           "ORDER BY b.id_product, b.sell_by, b.dated, b.id"),
        counted.params, [&](const db::NumberRow& row) {
            const std::int64_t batch = row.integer(0);
            const auto found = std::lower_bound(remainders.begin(), remainders.end(), batch,
                                                [](const std::pair<std::int64_t, double>& r,
                                                   std::int64_t id) { return r.first < id; });
            const bool known = found != remainders.end() && found->first == batch;
            out.push_back({batch, row.integer(1), known ? found->second : 0.0, row.real(2)});
        });
    return out;
}

} // namespace menureq
