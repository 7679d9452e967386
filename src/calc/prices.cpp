#include "prices.h"

#include "idcache.h"
#include "quantities.h"

namespace calc {

namespace {

// The posted receipts, each with its day as a number (yyyymmdd), worked out once each.
const QString kPostedReceipts =
    QStringLiteral("WITH rd AS MATERIALIZED (SELECT id AS id,"
                   " CAST(replace(substr(rdate,1,10),'-','') AS INTEGER) AS rday"
                   " FROM receipt WHERE status=-1) ");
// The same, the day worked out for each batch read: for the batches of a few products,
// looking their receipts up costs less than working out every receipt of the file.
const QString kPostedReceiptsEach =
    QStringLiteral("WITH rd AS (SELECT id AS id,"
                   " CAST(replace(substr(rdate,1,10),'-','') AS INTEGER) AS rday"
                   " FROM receipt WHERE status=-1) ");
// Up to how many products the receipts of their batches are looked up one by one.
constexpr int kFewProducts = 64;

// The batches that count by themselves, dated by their own date (few in any file).
const QString kSelfStandingBatches =
    QStringLiteral("SELECT pid AS pid, price AS price, bday AS bday FROM ("
                   " SELECT s.id_product AS pid, s.cost/e.koef AS price,"
                   "  CAST(replace(substr(ifnull(nullif(s.rddate,''),'1990-01-01'),1,10),"
                   "   '-','') AS INTEGER) AS bday"
                   " FROM storage AS s LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
                   " WHERE s.status=-1%1%2) "
                   "WHERE bday<=?");

// The latest posted receipt of each product up to a day, read from the index of batches by
// product and receipt alone: the batches themselves are not read.
const QString kLatestReceiptDays =
    QStringLiteral("SELECT s.id_product AS pid, max(rd.rday) AS bday, min(s.status) AS lo,"
                   " max(s.status) AS hi"
                   " FROM storage AS s JOIN rd ON rd.id=s.id_receipt"
                   " WHERE s.status<>-1 AND rd.rday<=?%1%2 GROUP BY s.id_product");

// The same for one product (bound, then the day), by product first: its batches through the
// index by product, each with its receipt looked up by key.
const QString kLatestReceiptDayOfProduct =
    QStringLiteral("SELECT s.id_product AS pid, max(rd.rday) AS bday, min(s.status) AS lo,"
                   " max(s.status) AS hi FROM storage AS s CROSS JOIN rd"
                   " WHERE s.id_product=? AND s.status<>-1 AND rd.id=s.id_receipt"
                   " AND rd.rday<=?%1 GROUP BY s.id_product");

// The prices of the batches of each product's receipts of the given day (product and day,
// as one bound value), from the index of batches by product alone. Where all of a
// product's batches share one status (the third of its values), the day's receipts are
// looked up one by one in that index; otherwise the product's entries are walked.
const QString kBatchesOfDays =
    QStringLiteral(", w AS (SELECT json_extract(value,'$[0]') AS pid,"
                   " json_extract(value,'$[1]') AS day, json_extract(value,'$[2]') AS st"
                   " FROM json_each(?)) "
                   "SELECT w.pid AS pid, s.cost/e.koef AS price FROM w CROSS JOIN %1"
                   " LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
                   " WHERE rd.rday=w.day AND s.id_receipt=rd.id AND s.id_product=w.pid%2%3");
// The batches of the posted receipts of a span of days, each with its receipt's day and price
// (bound: the span's first date and the date after its last, then its first and last day as
// numbers): the receipts of the span are found first, through the index by status and date,
// then their batches by receipt, so that neither the file's older receipts nor the products'
// earlier batches are read.
const QString kRecentReceiptBatches =
    QStringLiteral("WITH rd AS MATERIALIZED (SELECT id AS id,"
                   " CAST(replace(substr(rdate,1,10),'-','') AS INTEGER) AS rday"
                   " FROM receipt WHERE status=-1 AND rdate>=? AND rdate<?) ") +
    QStringLiteral("SELECT s.id_product AS pid, rd.rday AS bday, s.cost/e.koef AS price"
                   " FROM rd CROSS JOIN storage AS s LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
                   " WHERE rd.rday BETWEEN ? AND ? AND s.id_receipt=rd.id AND s.status<>-1%1%2");

// The posted receipts of a span of days (bound: its first date and the date after its last),
// each with its day as a number, through the index by status and date.
const QString kSpanReceipts =
    QStringLiteral("SELECT id AS id, CAST(replace(substr(rdate,1,10),'-','') AS INTEGER) AS rday"
                   " FROM receipt WHERE status=-1 AND rdate>=? AND rdate<?");
// The receipt and price per gram of one product's batches (bound: the product, then the first
// receipt of a span), from the index by product, status and receipt alone: the batches of
// receipts older than the span are passed over within the index, and neither a batch nor its
// receipt is read. Batches of a status other than 0 or -1, which no command writes, all come.
// One product at a time, so that the engine plans no filter over the whole table of batches.
const QString kBatchesOfProductSince =
    QStringLiteral("SELECT s.id_receipt AS rid, s.cost/(SELECT e.koef FROM ed_izmer AS e WHERE"
                   " e.id=s.id_ed_izmer) AS price FROM storage AS s WHERE s.id_product=?"
                   " AND s.status<>-1 AND (s.status<>0 OR s.id_receipt>=?)%1");

// How far back the receipts are read batch by batch before a product's own past is walked:
// most products of a kitchen are delivered within a year, whatever the file's age.
constexpr int kRecentReceiptDays = 366;

const QString kOneStatus = QStringLiteral("rd CROSS JOIN storage AS s");
const QString kOneStatusFilter = QStringLiteral(" AND s.status=w.st");
const QString kMixedStatus = QStringLiteral("storage AS s CROSS JOIN rd");
const QString kMixedStatusFilter = QStringLiteral(" AND s.status<>-1");

struct CostLine {
    std::int64_t productId;
    double gross; // grams
};

std::vector<CostLine> cardLines(Calculation& calc, std::int64_t cardId, double weight) {
    std::vector<CostLine> lines;
    for (const auto& line : ExpandCard(calc, cardId, weight, cardId))
        lines.push_back({line.productId, line.brutto});
    return lines;
}

std::vector<CostLine> requirementLines(Calculation& calc, std::int64_t cardId,
                                       const RequirementSource& source) {
    const QString sql =
        source.workingCopy
            ? QStringLiteral("SELECT DISTINCT id_product, id_type_eating, id_card, output, "
                             "kol AS bruttto FROM menutr_point1 "
                             "WHERE IDM1=? AND id_card=? AND id_type_eating=?")
            : QStringLiteral("SELECT DISTINCT id_product, id_type_eating, id_card, output, "
                             "kol AS bruttto FROM menutr_point "
                             "WHERE IDM=? AND id_card=? AND id_type_eating=?");
    std::vector<CostLine> lines;
    std::vector<std::int64_t> products;
    for (const auto& row :
         calc.database().query(sql, {db::Value(source.requirementId), db::Value(cardId),
                                     db::Value(source.eaterTypeId)})) {
        lines.push_back({row.at(0).toInt64(), row.at(4).toDouble()});
        products.push_back(lines.back().productId);
    }
    calc.loadProducts(products);
    return lines;
}

std::vector<std::int64_t> productsOf(const std::vector<CostLine>& lines) {
    std::vector<std::int64_t> ids;
    ids.reserve(lines.size());
    for (const auto& line : lines)
        ids.push_back(line.productId);
    return ids;
}

// How many ids a set made by IdSet holds.
int SetSize(const db::Value& idSet) {
    const QString text = idSet.toString();
    return text.size() <= 2 ? 0 : static_cast<int>(text.count(QLatin1Char(','))) + 1;
}

// The ids of a set made by IdSet.
std::vector<std::int64_t> IdsOf(const db::Value& idSet) {
    std::vector<std::int64_t> ids;
    const QString text = idSet.toString();
    for (const QStringView id : QStringView(text).mid(1, text.size() - 2).split(QLatin1Char(',')))
        ids.push_back(id.toLongLong());
    return ids;
}

struct LatestBatch {
    std::int64_t day;
    std::optional<double> price; // the highest of the day's batches that have one
};

// Keeps of each product the latest day offered and the highest price of that day.
void KeepLatest(std::unordered_map<std::int64_t, LatestBatch>& latest, std::int64_t product,
                std::int64_t day, std::optional<double> price) {
    auto [found, added] = latest.try_emplace(product, LatestBatch{day, price});
    LatestBatch& known = found->second;
    if (added)
        return;
    if (day > known.day)
        known = {day, price};
    else if (day == known.day && price && (!known.price || *price > *known.price))
        known.price = price;
}

} // namespace

void ReadLastDeliveryPrices(db::Database& database, const QDate& date,
                            const std::optional<db::Value>& idSet,
                            std::unordered_map<std::int64_t, double>& into, std::int64_t storeId) {
    const db::Value day(date.year() * 10000 + date.month() * 100 + date.day());
    const QString storeFilter = storeId != 0 ? QStringLiteral(" AND s.idss=?") : QString();
    const auto storeParam = [&](db::Params& params) {
        if (storeId != 0)
            params.push_back(db::Value(static_cast<long long>(storeId)));
    };
    std::unordered_map<std::int64_t, LatestBatch> latest;
    const auto offer = [&](std::int64_t product, std::int64_t batchDay,
                           std::optional<double> price) {
        KeepLatest(latest, product, batchDay, price);
    };
    const auto priceOf = [](const db::Value& value) {
        return value.isNull() ? std::nullopt : std::optional(value.toDouble());
    };

    db::Params own;
    const QString ownFilter = IdFilter(QStringLiteral("s.id_product"), idSet, own);
    storeParam(own);
    own.push_back(day);
    database.forEachRow(kSelfStandingBatches.arg(ownFilter, storeFilter), own,
                        [&](const db::Row& row) {
                            offer(row.at(0).toInt64(), row.at(2).toInt64(), priceOf(row.at(1)));
                        });

    // A product's receipts are priced only on its latest receipt day, and only when no
    // batch of its own is later.
    const auto receivedOn = [&](std::int64_t product, std::int64_t receiptDay) {
        const auto known = latest.find(product);
        if (known != latest.end() && known->second.day > receiptDay)
            return false;
        if (known == latest.end() || known->second.day < receiptDay)
            latest.insert_or_assign(product, LatestBatch{receiptDay, std::nullopt});
        return true;
    };
    // Of the products asked for, those received in the recent span are priced from its
    // receipts; only the others are looked for further back.
    std::optional<db::Value> olderSet = idSet;
    // How many products are looked for further back; none with no set, every product.
    std::optional<int> olderCount = idSet ? std::optional(SetSize(*idSet)) : std::optional<int>();
    if (idSet) {
        const QDate from = date.addDays(-kRecentReceiptDays);
        const db::Value fromDate(from.toString(Qt::ISODate));
        const db::Value afterDate(date.addDays(1).toString(Qt::ISODate));
        std::unordered_map<std::int64_t, LatestBatch> received;
        const auto keep = [&](const db::Row& row) {
            KeepLatest(received, row.at(0).toInt64(), row.at(1).toInt64(), priceOf(row.at(2)));
        };
        if (const int asked = SetSize(*idSet); asked <= kFewProducts) {
            std::unordered_map<std::int64_t, std::int64_t> spanDays;
            std::optional<std::int64_t> first;
            database.forEachNumberRow(
                kSpanReceipts, {fromDate, afterDate}, [&](const db::NumberRow& row) {
                    spanDays.emplace(row.integer(0), row.integer(1));
                    first = std::min(first.value_or(row.integer(0)), row.integer(0));
                });
            const std::vector<std::int64_t> products =
                first && asked > 0 ? IdsOf(*idSet) : std::vector<std::int64_t>();
            for (const std::int64_t product : products) {
                db::Params batches{db::Value(static_cast<long long>(product)), db::Value(*first)};
                if (storeId != 0)
                    batches.push_back(db::Value(static_cast<long long>(storeId)));
                database.forEachRow(kBatchesOfProductSince.arg(
                                        storeId != 0 ? QStringLiteral(" AND s.IDSS=?") : QString()),
                                    batches, [&](const db::Row& row) {
                                        const auto receipt = spanDays.find(row.at(0).toInt64());
                                        if (!row.at(0).isNull() && receipt != spanDays.end())
                                            KeepLatest(received, product, receipt->second,
                                                       priceOf(row.at(1)));
                                    });
            }
        } else {
            db::Params recent{fromDate, afterDate};
            recent.push_back(db::Value(from.year() * 10000 + from.month() * 100 + from.day()));
            recent.push_back(day);
            const QString recentFilter = IdFilter(QStringLiteral("+s.id_product"), idSet, recent);
            if (storeId != 0)
                recent.push_back(db::Value(static_cast<long long>(storeId)));
            database.forEachRow(
                kRecentReceiptBatches.arg(
                    recentFilter, storeId != 0 ? QStringLiteral(" AND +s.idss=?") : QString()),
                recent, keep);
        }
        std::vector<std::int64_t> found;
        found.reserve(received.size());
        for (const auto& [product, batch] : received) {
            found.push_back(product);
            if (receivedOn(product, batch.day))
                offer(product, batch.day, batch.price);
        }
        if (const auto older =
                found.empty()
                    ? std::nullopt
                    : database.queryFirst(QStringLiteral("SELECT json_group_array(value) AS ids, "
                                                         "count(*) AS n FROM json_each(?) WHERE "
                                                         "value NOT IN (SELECT value FROM "
                                                         "json_each(?))"),
                                          {*idSet, core::IdSet(found)})) {
            olderSet = older->at(0);
            olderCount = static_cast<int>(older->at(1).toInt64());
        }
    }
    const auto handOver = [&] {
        for (const auto& [product, batch] : latest)
            if (batch.price)
                into.insert_or_assign(product, *batch.price);
    };
    if (olderCount == 0) {
        handOver();
        return;
    }
    const bool few = olderCount && *olderCount <= kFewProducts;
    const QString& receipts = few ? kPostedReceiptsEach : kPostedReceipts;
    QStringList oneStatus;
    QStringList mixed;
    const auto dated = [&](const db::Row& row) {
        const std::int64_t product = row.at(0).toInt64();
        const std::int64_t receiptDay = row.at(1).toInt64();
        if (!receivedOn(product, receiptDay))
            return;
        const db::Value& lo = row.at(2);
        const db::Value& hi = row.at(3);
        if (lo.type() == db::Value::Type::Integer && hi.type() == db::Value::Type::Integer &&
            lo.toInt64() == hi.toInt64())
            oneStatus
                << QStringLiteral("[%1,%2,%3]").arg(product).arg(receiptDay).arg(lo.toInt64());
        else
            mixed << QStringLiteral("[%1,%2]").arg(product).arg(receiptDay);
    };
    if (few) {
        // One product at a time: over a set of them the engine may plan a filter that reads
        // every batch of the file first.
        for (const std::int64_t product : IdsOf(*olderSet)) {
            db::Params days{db::Value(static_cast<long long>(product)), day};
            storeParam(days);
            database.forEachRow(receipts + kLatestReceiptDayOfProduct.arg(storeFilter), days,
                                dated);
        }
    } else {
        db::Params days{day};
        const QString daysFilter = IdFilter(QStringLiteral("s.id_product"), olderSet, days);
        storeParam(days);
        database.forEachRow(receipts + kLatestReceiptDays.arg(daysFilter, storeFilter), days,
                            dated);
    }
    const auto priceDays = [&](const QStringList& list, const QString& from,
                               const QString& statusFilter) {
        if (list.isEmpty())
            return;
        db::Params batches{
            db::Value(QStringLiteral("[") + list.join(QLatin1Char(',')) + QStringLiteral("]"))};
        storeParam(batches);
        database.forEachRow(
            receipts + kBatchesOfDays.arg(few ? kMixedStatus : from, statusFilter, storeFilter),
            batches, [&](const db::Row& row) {
                const std::int64_t product = row.at(0).toInt64();
                offer(product, latest.at(product).day, priceOf(row.at(1)));
            });
    };
    priceDays(oneStatus, kOneStatus, kOneStatusFilter);
    priceDays(mixed, kMixedStatus, kMixedStatusFilter);
    handOver();
}

std::unordered_map<std::int64_t, double>
LastDeliveryPricesPerGram(db::Database& database, const QDate& date,
                          const std::vector<std::int64_t>& productIds, std::int64_t storeId) {
    std::unordered_map<std::int64_t, double> prices;
    ReadLastDeliveryPrices(
        database, date, productIds.empty() ? std::nullopt : std::optional(core::IdSet(productIds)),
        prices, storeId);
    return prices;
}

double CalcRequirementLineCost(Calculation& calc, std::int64_t cardId, double portionWeight,
                               bool seasonal, const QDate& date, const RequirementSource* source) {
    const auto lines =
        source ? requirementLines(calc, cardId, *source) : cardLines(calc, cardId, portionWeight);
    double total = 0;
    if (seasonal && calc.settings().seasonal) {
        for (const auto& line : lines) {
            const ProductInfo* product = calc.product(line.productId);
            if (!product || !product->unitFactor || product->plannedPrice.isNull() ||
                *product->unitFactor == 0)
                continue;
            const double units = line.gross / *product->unitFactor;
            total +=
                product->plannedPrice.toDouble() * calc.seasonalBrutto(date, line.productId, units);
        }
        return total;
    }
    for (const auto& line : lines) {
        const ProductInfo* product = calc.product(line.productId);
        if (!product)
            continue;
        if (const auto pricePerGram = PlannedPricePerGram(*product, false))
            total += RoundCost(*pricePerGram * line.gross);
    }
    return RoundCost(total);
}

double CalcRequirementLineCost(std::int64_t cardId, double portionWeight, bool seasonal,
                               const QDate& date, const RequirementSource* source) {
    return WithOwnCalculation([&](Calculation& calc) {
        return CalcRequirementLineCost(calc, cardId, portionWeight, seasonal, date, source);
    });
}

double PriceByLastDelivery(Calculation& calc, std::int64_t cardId, double portionWeight,
                           const QDate& date, bool withoutMarkup) {
    const auto lines = cardLines(calc, cardId, portionWeight);
    if (lines.empty())
        return 0;
    calc.loadLastDeliveryPrices(date, productsOf(lines));
    const bool seasonal = calc.settings().seasonal;
    double total = 0;
    for (const auto& line : lines) {
        const auto price = calc.lastDeliveryPrice(date, line.productId);
        if (!price)
            continue;
        const double gross =
            seasonal ? calc.seasonalBrutto(date, line.productId, line.gross) : line.gross;
        total += RoundCost(*price * gross);
    }
    if (!calc.settings().markupOn || withoutMarkup)
        return total;
    const double percent = calc.markupPercent(cardId);
    return RoundCost(total + total * percent / 100);
}

double PriceByLastDelivery(std::int64_t cardId, double portionWeight, const QDate& date,
                           bool withoutMarkup) {
    return WithOwnCalculation([&](Calculation& calc) {
        return PriceByLastDelivery(calc, cardId, portionWeight, date, withoutMarkup);
    });
}

} // namespace calc
