#include "prices.h"

#include "idcache.h"
#include "quantities.h"

namespace calc {

namespace {

// The batches that count as delivered up to a day, each with its price per gram and its
// day as a number (yyyymmdd), so that the latest of each product is found in one pass. The
// posted receipts' days are worked out once each, not once for each of their batches.
const QString kDeliveredBatches =
    QStringLiteral("WITH rd AS MATERIALIZED (SELECT id AS id,"
                   " CAST(replace(substr(rdate,1,10),'-','') AS INTEGER) AS rday"
                   " FROM receipt WHERE status=-1) "
                   "SELECT pid AS pid, price AS price, bday AS bday FROM ("
                   " SELECT s.id_product AS pid, s.cost/e.koef AS price,"
                   "  CASE WHEN s.status=-1"
                   "   THEN CAST(replace(substr(ifnull(nullif(s.rddate,''),'1990-01-01'),1,10),"
                   "    '-','') AS INTEGER)"
                   "   ELSE rd.rday END AS bday"
                   " FROM storage AS s LEFT JOIN rd ON rd.id=s.id_receipt"
                   " LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
                   " WHERE (s.status=-1 OR rd.id IS NOT NULL)%1%2) "
                   "WHERE bday<=?");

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

} // namespace

void ReadLastDeliveryPrices(db::Database& database, const QDate& date,
                            const std::optional<db::Value>& idSet,
                            std::unordered_map<std::int64_t, double>& into, std::int64_t storeId) {
    db::Params params;
    const QString filter = IdFilter(QStringLiteral("s.id_product"), idSet, params);
    QString storeFilter;
    if (storeId != 0) {
        storeFilter = QStringLiteral(" AND s.idss=?");
        params.push_back(db::Value(static_cast<long long>(storeId)));
    }
    params.push_back(db::Value(date.year() * 10000 + date.month() * 100 + date.day()));
    struct Latest {
        std::int64_t day;
        std::optional<double> price; // the highest of the day's batches that have one
    };
    std::unordered_map<std::int64_t, Latest> latest;
    // The whole table runs to a hundred thousand batches: each row is looked at as it comes.
    database.forEachRow(
        kDeliveredBatches.arg(filter, storeFilter), params, [&](const db::Row& row) {
            const std::int64_t day = row.at(2).toInt64();
            const std::optional<double> price =
                row.at(1).isNull() ? std::nullopt : std::optional(row.at(1).toDouble());
            auto [found, added] = latest.try_emplace(row.at(0).toInt64(), Latest{day, price});
            Latest& known = found->second;
            if (added)
                return;
            if (day > known.day)
                known = {day, price};
            else if (day == known.day && price && (!known.price || *price > *known.price))
                known.price = price;
        });
    for (const auto& [product, batch] : latest)
        if (batch.price)
            into.insert_or_assign(product, *batch.price);
}

std::unordered_map<std::int64_t, double>
LastDeliveryPricesPerGram(db::Database& database, const QDate& date,
                          const std::vector<std::int64_t>& productIds, std::int64_t storeId) {
    std::unordered_map<std::int64_t, double> prices;
    ReadLastDeliveryPrices(database, date,
                           productIds.empty() ? std::nullopt : std::optional(IdSet(productIds)),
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
