#include "stockbatchcounts.h"

#include "boundset.h"

#include <algorithm>

namespace core::stockbatches {

namespace {

// Batch → product of the batches that do not count.
using UncountedBatches = QHash<std::int64_t, std::int64_t>;

const QString BatchAndProduct =
    QStringLiteral("SELECT s.id AS id, s.id_product AS product FROM storage AS s WHERE ");

void AddUncounted(db::Database& database, const QString& where, const db::Params& params,
                  UncountedBatches& out) {
    database.forEachNumberRow(BatchAndProduct + where, params, [&out](const db::NumberRow& row) {
        if (!row.isNull(1))
            out.insert(row.integer(0), row.integer(1));
    });
}

db::Value Key(std::int64_t key) {
    return db::Value(static_cast<long long>(key));
}

// The batches whose column holds none of the keys (ascending, distinct), each range through
// the column's index: no value, below the least, above the greatest (a text among numbers
// sorts there), and between two neighbours — every two when a key may be no whole number's
// neighbour, else only where whole keys are missing.
void AddOutsideKeys(db::Database& database, const QString& column,
                    const std::vector<std::int64_t>& keys, const QString& also, bool everyGap,
                    UncountedBatches& out) {
    const QString c = QStringLiteral("s.") + column;
    AddUncounted(database, c + QStringLiteral(" IS NULL") + also, {}, out);
    if (keys.empty()) {
        AddUncounted(database, c + QStringLiteral(" IS NOT NULL") + also, {}, out);
        return;
    }
    AddUncounted(database, c + QStringLiteral("<?1") + also, {Key(keys.front())}, out);
    AddUncounted(database, c + QStringLiteral(">?1") + also, {Key(keys.back())}, out);
    const QString between = c + QStringLiteral(">?1 AND ") + c + QStringLiteral("<?2") + also;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (everyGap || keys[i] > keys[i - 1] + 1)
            AddUncounted(database, between, {Key(keys[i - 1]), Key(keys[i])}, out);
}

} // namespace

const QString& BatchDate() {
    static const QString date =
        QStringLiteral("iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)");
    return date;
}

const QString& CountedCondition() {
    static const QString condition =
        QStringLiteral("iif(s.status=-1,s.status,r.status)=-1 AND %1<?1").arg(BatchDate());
    return condition;
}

db::Value DayEnd(const QDate& day) {
    return db::Value(day.addDays(1).toString(Qt::ISODate));
}

QHash<std::int64_t, int> CountedPerProduct(db::Database& database, const QDate& day,
                                           const std::vector<std::int64_t>& stores,
                                           const std::vector<std::int64_t>& units) {
    QHash<std::int64_t, int> counts;
    if (stores.empty() || units.empty())
        return counts;
    database.forEachNumberRow(
        QStringLiteral("SELECT s.id_product AS product, count(*) AS n FROM storage AS s WHERE "
                       "s.id_product IS NOT NULL GROUP BY s.id_product"),
        {}, [&counts](const db::NumberRow& row) {
            counts.insert(row.integer(0), static_cast<int>(row.integer(1)));
        });

    // A batch of a receipt counts with its receipt: every receipt is read from its index of
    // status and date (a few a week), the batches of those that do not count through the
    // index on the receipt.
    std::vector<std::int64_t> receipts;
    std::vector<std::int64_t> notCounted;
    database.forEachNumberRow(
        QStringLiteral(
            "SELECT r.id AS id, r.status=-1 AND r.rdate<?1 AS counted FROM receipt AS r"),
        {DayEnd(day)}, [&](const db::NumberRow& row) {
            receipts.push_back(row.integer(0));
            if (row.isNull(1) || row.integer(1) == 0)
                notCounted.push_back(row.integer(0));
        });
    std::sort(receipts.begin(), receipts.end());
    const QString ofAReceipt = QStringLiteral(" AND s.status IS NOT -1");
    UncountedBatches uncounted;
    if (!notCounted.empty())
        AddUncounted(database,
                     QStringLiteral("s.id_receipt IN (SELECT value FROM json_each(?1))") +
                         ofAReceipt,
                     {IdSet(notCounted)}, uncounted);
    AddOutsideKeys(database, QStringLiteral("id_receipt"), receipts, ofAReceipt, false, uncounted);
    // An opening balance without a date counts from 1 January 1990.
    AddUncounted(database, QStringLiteral("s.rddate>=?1 AND s.status=-1"), {DayEnd(day)},
                 uncounted);
    if (day < QDate(1990, 1, 1))
        AddUncounted(database, QStringLiteral("(s.rddate IS NULL OR s.rddate='') AND s.status=-1"),
                     {}, uncounted);
    AddOutsideKeys(database, QStringLiteral("IDSS"), stores, {}, true, uncounted);
    AddOutsideKeys(database, QStringLiteral("id_ed_izmer"), units, {}, true, uncounted);

    for (auto it = uncounted.cbegin(); it != uncounted.cend(); ++it) {
        const auto count = counts.find(it.value());
        if (count != counts.end())
            --*count;
    }
    return counts;
}

} // namespace core::stockbatches
