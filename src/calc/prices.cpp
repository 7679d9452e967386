#include "prices.h"

#include "core/dbhelpers.h"
#include "kitchensettings.h"
#include "productinfo.h"
#include "quantities.h"
#include "seasonal.h"

namespace calc {

namespace {

db::Value idValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// The batches that count as delivered, each with its date.
const QString kDeliveredBatches = QStringLiteral(
    "WITH batch AS ("
    " SELECT s.id_product AS pid, s.cost/e.koef AS price,"
    "  CASE WHEN s.status=-1 THEN substr(ifnull(nullif(s.rddate,''),'1990-01-01'),1,10)"
    "  ELSE substr(r.rdate,1,10) END AS bdate"
    " FROM storage AS s LEFT JOIN receipt AS r ON r.id=s.id_receipt"
    " LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
    " WHERE (s.status=-1 OR r.status=-1)%1),"
    " latest AS (SELECT pid, max(bdate) AS dd FROM batch WHERE bdate<=? GROUP BY pid) "
    "SELECT b.pid AS pid, max(b.price) AS price FROM batch AS b JOIN latest AS l ON l.pid=b.pid "
    "AND b.bdate=l.dd "
    "WHERE b.price IS NOT NULL GROUP BY b.pid");

struct CostLine {
    std::int64_t productId;
    double gross; // grams
};

db::Database& currentDatabase() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        throw db::Error(db::errors::NotOpen, QStringLiteral("База данных не открыта."));
    return *database;
}

std::vector<CostLine> cardLines(db::Database& database, std::int64_t cardId, double weight) {
    RecipeBook book(database);
    std::vector<CostLine> lines;
    for (const auto& line : ExpandCardLines(book, cardId, weight, cardId))
        lines.push_back({line.productId, line.brutto});
    return lines;
}

std::vector<CostLine> requirementLines(db::Database& database, std::int64_t cardId,
                                       const RequirementSource& source) {
    const QString sql =
        source.workingCopy
            ? QStringLiteral("SELECT DISTINCT id_product, id_type_eating, id_card, output, kol "
                             "FROM menutr_point1 WHERE IDM1=? AND id_card=? AND id_type_eating=?")
            : QStringLiteral("SELECT DISTINCT id_product, id_type_eating, id_card, output, kol "
                             "FROM menutr_point WHERE IDM=? AND id_card=? AND id_type_eating=?");
    std::vector<CostLine> lines;
    for (const auto& row : database.query(
             sql, {idValue(source.requirementId), idValue(cardId), idValue(source.eaterTypeId)}))
        lines.push_back({row.at(0).toInt64(), row.at(4).toDouble()});
    return lines;
}

} // namespace

std::unordered_map<std::int64_t, double>
LastDeliveryPricesPerGram(db::Database& database, const QDate& date,
                          const std::vector<std::int64_t>& productIds) {
    db::Params params;
    QString filter;
    if (!productIds.empty()) {
        QStringList marks;
        for (const auto id : productIds) {
            marks << QStringLiteral("?");
            params.push_back(idValue(id));
        }
        filter = QStringLiteral(" AND s.id_product IN (") + marks.join(QLatin1Char(',')) +
                 QLatin1Char(')');
    }
    params.push_back(db::Value::fromDate(date));
    std::unordered_map<std::int64_t, double> prices;
    for (const auto& row : database.query(kDeliveredBatches.arg(filter), params))
        prices.emplace(row.at(0).toInt64(), row.at(1).toDouble());
    return prices;
}

double CalcRequirementLineCost(std::int64_t cardId, double portionWeight, bool seasonal,
                               const QDate& date, const RequirementSource* source) {
    db::Database& database = currentDatabase();
    const auto lines = source ? requirementLines(database, cardId, *source)
                              : cardLines(database, cardId, portionWeight);
    std::vector<std::int64_t> ids;
    for (const auto& line : lines)
        ids.push_back(line.productId);
    const auto products = ReadProductInfo(database, ids);
    const bool useSeasons = seasonal && KitchenSettings::read(database).seasonal;
    std::optional<SeasonalLosses> seasons;
    if (useSeasons)
        seasons.emplace(database);
    double total = 0;
    for (const auto& line : lines) {
        const auto product = products.find(line.productId);
        if (product == products.end())
            continue;
        const auto pricePerGram = PlannedPricePerGram(product->second, false);
        if (!pricePerGram)
            continue;
        const double gross =
            seasons ? seasons->brutto(date, line.productId, line.gross) : line.gross;
        total += RoundCost(*pricePerGram * gross);
    }
    return RoundCost(total);
}

double PriceByLastDelivery(std::int64_t cardId, double portionWeight, const QDate& date,
                           bool withoutMarkup) {
    db::Database& database = currentDatabase();
    const auto lines = cardLines(database, cardId, portionWeight);
    std::vector<std::int64_t> ids;
    for (const auto& line : lines)
        ids.push_back(line.productId);
    if (ids.empty())
        return 0;
    const auto prices = LastDeliveryPricesPerGram(database, date, ids);
    const auto settings = KitchenSettings::read(database);
    std::optional<SeasonalLosses> seasons;
    if (settings.seasonal)
        seasons.emplace(database);
    double total = 0;
    for (const auto& line : lines) {
        const auto price = prices.find(line.productId);
        if (price == prices.end())
            continue;
        const double gross =
            seasons ? seasons->brutto(date, line.productId, line.gross) : line.gross;
        total += RoundCost(price->second * gross);
    }
    if (!settings.markupOn || withoutMarkup)
        return total;
    const double percent =
        MarkupPercent(database.scalar(QStringLiteral("SELECT nacenka FROM card_recipes WHERE id=?"),
                                      {idValue(cardId)}),
                      settings);
    return RoundCost(total + total * percent / 100);
}

} // namespace calc
