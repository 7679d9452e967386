#include "requirementbalances.h"
#include "requirementids.h"

#include "core/boundset.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace menureq {

namespace {

// The batch remainders of the shared routine, made for the products asked alone. With no
// store named, batches of every storage count, of one that is gone or of none too.
stock::BatchRemaindersSql Remainders(db::Database& database, const QDate& day, std::int64_t storeId,
                                     std::int64_t leftOutExpense,
                                     const std::vector<std::int64_t>& products) {
    stock::BatchFilter filter;
    if (leftOutExpense > 0)
        filter.leaveOutExpenseDocument = leftOutExpense;
    filter.withoutStorage = storeId <= 0;
    filter.productIds = products;
    return stock::BatchRemaindersCte(storeId > 0 ? storeId : stock::AnyStorage, day,
                                     stock::LiveOnlyWhereKept(database, day, filter));
}

// Of each product, the counted batch with a measurable unit that the issue draws last: the
// latest sell-by date, then the latest date, then the highest key; through the index on
// product and sell-by date, not every batch of the product.
std::vector<std::int64_t> LastDrawnBatches(db::Database& database, const QDate& day,
                                           std::int64_t storeId,
                                           const std::vector<std::int64_t>& products) {
    std::vector<std::int64_t> out;
    database.forEachNumberRow(
        QStringLiteral("SELECT (SELECT s.id FROM storage AS s LEFT JOIN receipt AS r ON "
                       "r.id=s.id_receipt JOIN ed_izmer AS u ON u.id=s.id_ed_izmer WHERE "
                       "s.id_product=j.value%1 AND ifnull(u.koef,0)<>0 AND %2 ORDER BY "
                       "s.date_realization DESC, iif(s.status=-1,ifnull(nullif(s.rddate,''),"
                       "'1990-01-01'),r.rdate) DESC, s.id DESC LIMIT 1) AS id FROM "
                       "json_each(?2) AS j")
            .arg(storeId > 0 ? QStringLiteral(" AND +s.IDSS=?3") : QString(),
                 stock::CountedBatchCondition()),
        storeId > 0 ? db::Params{db::Value::fromDate(day.addDays(1)), core::IdSet(products),
                                 db::Value(storeId)}
                    : db::Params{db::Value::fromDate(day.addDays(1)), core::IdSet(products)},
        [&out](const db::NumberRow& row) {
            if (!row.isNull(0))
                out.push_back(row.integer(0));
        });
    return out;
}

} // namespace

std::unordered_map<std::int64_t, double>
ProductBalances(db::Database& database, const QDate& day, std::int64_t storeId,
                std::int64_t leftOutExpense, const std::vector<std::int64_t>& products,
                GramRounding rounding, std::unordered_map<std::int64_t, double>* wholeGrams) {
    std::unordered_map<std::int64_t, double> out;
    if (products.empty() || !day.isValid())
        return out;
    const stock::BatchRemaindersSql remainders =
        Remainders(database, day, storeId, leftOutExpense, products);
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
        const double grams = row.at(1).toDouble();
        const double whole =
            rounding == GramRounding::WholeGrams || wholeGrams ? vb::Round(grams, 0) : grams;
        out[row.at(0).toInt64()] = (rounding == GramRounding::WholeGrams ? whole : grams) / factor;
        if (wholeGrams)
            (*wholeGrams)[row.at(0).toInt64()] = whole / factor;
    });
    return out;
}

std::int64_t ApprovedExpenseOfDayMenu(db::Database& database, std::int64_t dayMenuId) {
    const db::Value expense = database.scalar(
        // From the day menu's links, not through every approved requirement of the years.
        QStringLiteral("SELECT t.id_ex AS id_ex FROM MENUTM AS l JOIN MENUTR AS t ON t.IDM=l.IDM "
                       "WHERE l.ID_day_menu=? AND t.status=-1 ORDER BY t.IDM LIMIT 1"),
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

namespace {

// The balances last given to a working copy, with what they were computed from.
struct DraftBalances {
    std::int64_t draftId = 0;
    QDate day;
    std::int64_t storeId = 0;
    std::int64_t leftOutExpense = 0;
    std::unordered_map<std::int64_t, double> wholeGrams;
    bool written = false;
    db::Database::DataStamp stamp;
};

DraftBalances& LastDraftBalances() {
    static DraftBalances last;
    return last;
}

// Every line of a product takes its product's balance, in one statement; a line that holds it
// already is not written again. The balances are read into a table first, so that each line
// finds its product's by a lookup rather than through the whole text.
void WriteDraftBalances(db::Database& database, std::int64_t draftId,
                        const std::unordered_map<std::int64_t, double>& balances) {
    database.execute(
        QStringLiteral("WITH b AS MATERIALIZED (SELECT CAST(key AS INTEGER) AS pid, value AS ost "
                       "FROM json_each(?2)) UPDATE MENUTR_POINT1 SET ost=ifnull((SELECT b.ost "
                       "FROM b WHERE b.pid=MENUTR_POINT1.id_product),0) WHERE IDM1=?1 AND ost "
                       "IS NOT ifnull((SELECT b.ost FROM b WHERE b.pid=MENUTR_POINT1.id_product),"
                       "0)"),
        {Id(draftId), BalancesByProduct(balances)});
}

} // namespace

QString BalancesByProduct(const std::unordered_map<std::int64_t, double>& balances) {
    QString byProduct = QStringLiteral("{");
    for (const auto& [product, balance] : balances) {
        if (byProduct.size() > 1)
            byProduct += QLatin1Char(',');
        byProduct +=
            QStringLiteral("\"%1\":%2").arg(product).arg(QString::number(balance, 'g', 17));
    }
    byProduct += QLatin1Char('}');
    return byProduct;
}

void RememberDraftBalances(db::Database& database, std::int64_t draftId, const QDate& day,
                           std::int64_t storeId, std::int64_t leftOutExpense,
                           std::unordered_map<std::int64_t, double> wholeGrams, bool written) {
    // Remembered only outside a transaction: one rolled back later would undo the copy's
    // stock without changing the stamp.
    if (database.inTransaction()) {
        LastDraftBalances() = {};
        return;
    }
    LastDraftBalances() = {draftId,
                           day,
                           storeId,
                           leftOutExpense,
                           std::move(wholeGrams),
                           written,
                           database.dataStamp()};
}

void RefreshDraftBalances(db::Database& database, std::int64_t draftId, std::int64_t dayMenuId,
                          std::int64_t storeId, std::int64_t leftOutExpense) {
    const QDate day = DayMenuDate(database, dayMenuId);
    DraftBalances& last = LastDraftBalances();
    const bool known = last.draftId == draftId && last.day == day && last.storeId == storeId &&
                       last.leftOutExpense == leftOutExpense && last.stamp == database.dataStamp();
    if (known && last.written)
        return;
    std::unordered_map<std::int64_t, double> balances =
        known ? std::move(last.wholeGrams)
              : ProductBalances(database, day, storeId, leftOutExpense,
                                DraftProducts(database, draftId), GramRounding::WholeGrams);
    WriteDraftBalances(database, draftId, balances);
    RememberDraftBalances(database, draftId, day, storeId, leftOutExpense, std::move(balances),
                          true);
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
    filter = stock::LiveOnlyWhereKept(database, day, filter);
    struct Placed {
        IssueBatch batch;
        db::OrderValue sellBy;
        db::OrderValue dated;
    };
    // Room for every batch at once when every batch is read: growing by steps through tens
    // of thousands of rows costs more than reading them.
    std::vector<Placed> batches;
    if (stock::ReadsEveryBatch(filter) && !filter.liveOnly)
        batches.reserve(static_cast<std::size_t>(
            database.scalar(QStringLiteral("SELECT count(*) AS n FROM storage")).toInt64()));
    std::unordered_set<std::int64_t> read;
    const auto place = [&](const stock::DatedBatchRemainder& b) {
        if (!read.insert(b.batchId).second)
            return;
        const auto factor = b.unitNamed ? factors.find(b.unitId) : factors.end();
        batches.push_back(
            {{b.batchId, b.productId, b.remainder, factor != factors.end() ? factor->second : 0.0},
             b.sellBy,
             b.dated});
    };
    const std::int64_t storage = storeId > 0 ? storeId : stock::AnyStorage;
    stock::ForEachCountedDatedBatchRemainder(database, storage, day, filter, place);
    if (filter.liveOnly) {
        // The batch a product draws last takes what the stock lacks, whatever it holds.
        stock::BatchFilter last = filter;
        last.liveOnly = false;
        last.productIds.reset();
        last.batchIds = LastDrawnBatches(database, day, storeId, products);
        stock::ForEachCountedDatedBatchRemainder(database, storage, day, last, place);
    }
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
