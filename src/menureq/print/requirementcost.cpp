#include "requirementcost.h"

#include "draftlines.h"

#include "calc/calculation.h"
#include "calc/prices.h"
#include "core/boundset.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/settingsrow.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace menureq::print {

namespace {

// The requirement's lines of one type of eater, summed per product and markup: the product
// (its unit joined, so a product without one drops out), the grams per unit of its unit, the
// markup of the line and the quantity the member values.
QString linesSql(CostQuery member, bool workingCopy) {
    const bool grams = member == CostQuery::GramsWithMarkup || member == CostQuery::Grams;
    QString markup = QStringLiteral("0");
    QString cardJoin;
    if (member == CostQuery::GramsWithMarkup) {
        markup = QStringLiteral("CASE WHEN c.nacenka IS NULL THEN ? ELSE c.nacenka END");
        cardJoin = QStringLiteral(" JOIN card_recipes AS c ON c.id=l.id_card");
    } else if (member == CostQuery::UnitsWithMarkup) {
        markup = QStringLiteral("CASE WHEN c.nacenka IS NULL OR c.nacenka=0 THEN ? "
                                "ELSE c.nacenka END");
        cardJoin = QStringLiteral(" JOIN card_recipes AS c ON c.id=l.id_card");
    }
    return QStringLiteral("WITH lines AS (SELECT l.id_product AS pid, e.koef AS koef, "
                          "%1 AS n, l.%2 AS qty FROM %3 AS l"
                          " JOIN products AS p ON p.id=l.id_product"
                          " JOIN ed_izmer AS e ON e.id=p.id_ed_izmer%4"
                          " WHERE %5=? AND l.id_type_eating=?) "
                          "SELECT pid AS pid, koef AS koef, n AS n, sum(qty) AS qty FROM lines "
                          "GROUP BY pid, koef, n")
        .arg(markup, grams ? QStringLiteral("kol") : QStringLiteral("kolv"),
             workingCopy ? QStringLiteral("menutr_point1") : QStringLiteral("menutr_point"),
             cardJoin,
             // A working copy's lines of one type of eaters are found through the index by
             // type: the copy's own would walk its lines of every type.
             workingCopy ? QStringLiteral("+l.idm1") : QStringLiteral("l.idm"));
}

double roundMoney(double value) {
    return vb::Round(value, core::globals().RoundDigits);
}

// One row of a cost query: a product at one unit factor and markup, with its quantity.
struct CostLine {
    std::int64_t productId;
    double koef, markup, quantity;
};

// A hash of a type of eaters, product, unit factor and markup (0 and -0 alike, as they compare).
struct KeyHash {
    std::size_t operator()(
        const std::tuple<std::int64_t, std::int64_t, std::optional<double>, double>& key) const {
        const auto& [type, product, factor, markup] = key;
        std::size_t h = std::hash<std::int64_t>{}(type);
        const auto mix = [&h](std::size_t v) {
            h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        };
        mix(std::hash<std::int64_t>{}(product));
        mix(factor ? std::hash<double>{}(*factor + 0.0) : 0x51ed27ULL);
        mix(std::hash<double>{}(markup + 0.0));
        return h;
    }
};

bool ValuedPerUnit(CostQuery member) {
    return member == CostQuery::UnitsWithMarkup || member == CostQuery::Units;
}

// "stoimv" of the rows in their order, each at its product's price; a product without a price
// adds nothing.
double ValueOfLines(const std::vector<CostLine>& lines,
                    const std::unordered_map<std::int64_t, double>& prices, bool perUnit) {
    double total = 0;
    for (const CostLine& line : lines) {
        const auto price = prices.find(line.productId);
        if (price == prices.end())
            continue;
        const double unitPrice = perUnit ? price->second * line.koef : price->second;
        total += (unitPrice * line.markup / 100 + unitPrice) * line.quantity;
    }
    return total;
}

// The working copy's rows of the unit members for every type of eaters, from one read of its
// lines: per type, the lines summed per product, unit factor and markup, in that order, each
// sum adding its lines in the order they were written, as the member's statement groups and
// sums them. A line whose product has no unit (or, with the markup, whose card is gone) drops
// out. The products of all the lines are put in products.
std::unordered_map<std::int64_t, std::vector<CostLine>>
DraftUnitRowsPerType(db::Database& database, std::int64_t draftId,
                     const std::optional<double>& markup, std::vector<std::int64_t>& products) {
    // The lines first, so that their products and cards are looked up by key after.
    const auto lines = ReadDraftLines(database, draftId);
    std::vector<std::int64_t> cards;
    std::unordered_set<std::int64_t> seenProducts;
    std::unordered_set<std::int64_t> seenCards;
    for (const DraftLine& line : *lines) {
        if (!line.product)
            continue;
        if (seenProducts.insert(*line.product).second)
            products.push_back(*line.product);
        if (line.card && seenCards.insert(*line.card).second)
            cards.push_back(*line.card);
    }
    std::unordered_map<std::int64_t, std::optional<double>> factors;
    if (!products.empty())
        database.forEachNumberRow(
            QStringLiteral(
                "SELECT p.id AS id, e.koef AS koef FROM json_each(?) AS j JOIN "
                "products AS p ON p.id=j.value JOIN ed_izmer AS e ON e.id=p.id_ed_izmer"),
            {core::IdSet(products)}, [&factors](const db::NumberRow& row) {
                factors[row.integer(0)] = row.isNull(1) ? std::nullopt : std::optional(row.real(1));
            });
    // A card's markup, or the general one where the card has none or 0.
    std::unordered_map<std::int64_t, double> markups;
    if (markup && !cards.empty())
        database.forEachNumberRow(
            QStringLiteral("SELECT c.id AS id, CASE WHEN c.nacenka IS NULL OR c.nacenka=0 THEN ? "
                           "ELSE c.nacenka END AS n FROM json_each(?) AS j JOIN card_recipes AS c "
                           "ON c.id=j.value"),
            {db::Value(*markup), core::IdSet(cards)},
            [&markups](const db::NumberRow& row) { markups[row.integer(0)] = row.real(1); });
    // Summed through a hash, then put in key order: an ordered map costs a walk of its tree
    // for every line of a large copy.
    using Key = std::tuple<std::int64_t, std::int64_t, std::optional<double>, double>;
    std::vector<std::pair<Key, std::optional<double>>> sums;
    std::unordered_map<Key, std::size_t, KeyHash> sumAt;
    sumAt.reserve(lines->size());
    for (const DraftLine& line : *lines) {
        if (!line.product)
            continue;
        const auto factor = factors.find(*line.product);
        if (!line.eaterType || factor == factors.end())
            continue;
        double n = 0;
        if (markup) {
            const auto card = line.card ? markups.find(*line.card) : markups.end();
            if (card == markups.end())
                continue;
            n = card->second;
        }
        const Key key{*line.eaterType, *line.product, factor->second, n};
        const auto [at, added] = sumAt.try_emplace(key, sums.size());
        if (added)
            sums.emplace_back(key, std::nullopt);
        std::optional<double>& sum = sums[at->second].second;
        if (line.grossAll)
            sum = sum.value_or(0.0) + *line.grossAll;
    }
    std::sort(sums.begin(), sums.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_map<std::int64_t, std::vector<CostLine>> out;
    for (const auto& [key, sum] : sums) {
        const auto& [type, product, factor, n] = key;
        out[type].push_back({product, factor.value_or(0.0), n, sum.value_or(0.0)});
    }
    return out;
}

} // namespace

const std::unordered_map<std::int64_t, double>&
LastDeliveryPriceMemo::prices(db::Database& database, const QDate& day, std::int64_t storeId,
                              const std::vector<std::int64_t>& products) {
    if (day != m_day || storeId != m_store) {
        forget();
        m_day = day;
        m_store = storeId;
    }
    std::vector<std::int64_t> unasked;
    for (const std::int64_t product : products)
        if (!m_asked.contains(product))
            unasked.push_back(product);
    if (unasked.empty())
        return m_prices;
    // Marked as asked only once read: a failed read is tried again.
    calc::ReadLastDeliveryPrices(database, day, core::IdSet(unasked), m_prices, storeId);
    m_asked.insert(unasked.begin(), unasked.end());
    return m_prices;
}

void LastDeliveryPriceMemo::forget() {
    m_asked.clear();
    m_prices.clear();
}

double RequirementCostQuery(db::Database& database, CostQuery member, const CostQueryArgs& args,
                            LastDeliveryPriceMemo* memo) {
    db::Params params;
    if (member == CostQuery::GramsWithMarkup || member == CostQuery::UnitsWithMarkup)
        params.push_back(db::Value(args.markupPercent));
    params.push_back(db::Value(args.requirementId));
    params.push_back(db::Value(args.eaterTypeId));
    std::vector<CostLine> lines;
    std::vector<std::int64_t> products;
    for (const db::Row& row : database.query(linesSql(member, args.workingCopy), params)) {
        lines.push_back({row.at(0).toInt64(), row.at(1).toDouble(), row.at(2).toDouble(),
                         row.at(3).toDouble()});
        products.push_back(lines.back().productId);
    }
    if (lines.empty())
        return 0;
    LastDeliveryPriceMemo own;
    const auto& prices = (memo ? *memo : own).prices(database, args.date, args.storeId, products);
    return ValueOfLines(lines, prices, ValuedPerUnit(member));
}

std::optional<double> GeneralMarkup(db::Database& database) {
    const core::SettingsRow settings = core::SettingsRow::read(database);
    if (!settings.NACEN)
        return std::nullopt;
    return settings.NACEN_PR;
}

double DraftCostAtLastDelivery(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                               std::int64_t storeId, LastDeliveryPriceMemo* memo) {
    const db::Value day = database.scalar(
        QStringLiteral("SELECT ddate AS ddate FROM day_menu WHERE id=?"), {db::Value(dayMenuId)});
    // Every type of eaters reads its prices from one pass over the batches, and its lines from
    // one read of the copy.
    LastDeliveryPriceMemo own;
    LastDeliveryPriceMemo& priced = memo ? *memo : own;
    const std::optional<double> markup = GeneralMarkup(database);
    std::vector<std::int64_t> products;
    const auto rowsOfType = DraftUnitRowsPerType(database, draftId, markup, products);
    const auto& prices = priced.prices(database, day.toDate(), storeId, products);
    double sum = 0;
    const db::RowSet types = database.query(
        QStringLiteral("SELECT t.id AS id, t.shname AS shname, max(q.quantity) AS q "
                       "FROM type_eating AS t "
                       "JOIN quantity_eating AS q ON q.id_type_eating=t.id "
                       "JOIN day_menu_point AS d ON d.id=q.id_day_menu_point "
                       "WHERE d.id_day_menu=? GROUP BY t.id, t.shname ORDER BY t.id"),
        {db::Value(dayMenuId)});
    for (const db::Row& type : types)
        if (const auto rows = rowsOfType.find(type.at(0).toInt64()); rows != rowsOfType.end())
            sum += ValueOfLines(rows->second, prices, true);
    return roundMoney(sum);
}

double СтоимостьЧерновикаМТ(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                            std::int64_t storeId, LastDeliveryPriceMemo* memo) {
    try {
        return DraftCostAtLastDelivery(database, dayMenuId, draftId, storeId, memo);
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("СтоимостьЧерновикаМТ"), e);
        return 0;
    }
}

PriceMethod PriceMethodFor(bool stockKept, const db::Value& filtr) {
    if (filtr.isNull() || (filtr.isText() && filtr.toString().trimmed().isEmpty()))
        return PriceMethod::None;
    const std::int64_t mode = filtr.toInt64();
    if (stockKept) {
        switch (mode) {
        case 0:
            return PriceMethod::LastDelivery;
        case 1:
            return PriceMethod::PlannedProducts;
        case 2:
            return PriceMethod::PlannedCards;
        default:
            return PriceMethod::None;
        }
    }
    switch (mode) {
    case 0:
        return PriceMethod::PlannedProducts;
    case 1:
        return PriceMethod::PlannedCards;
    default:
        return PriceMethod::None;
    }
}

namespace {

// The dishes of the requirement's day menus, one row per day-menu line: a dish served at two
// meals is valued twice, as the day menu serves it twice.
std::vector<std::int64_t> requirementDishes(db::Database& database, std::int64_t requirementId) {
    std::vector<std::int64_t> cards;
    for (const db::Row& row : database.query(
             QStringLiteral("SELECT d.id_eating AS id_eating, d.id_card_recipe AS id_card_recipe "
                            "FROM menutm AS m JOIN day_menu_point AS d "
                            "ON m.id_day_menu=d.id_day_menu WHERE m.idm=? ORDER BY d.id"),
             {db::Value(requirementId)}))
        cards.push_back(row.at(1).toInt64());
    return cards;
}

double plannedProductCost(db::Database& database, std::int64_t eaterTypeId,
                          std::int64_t requirementId) {
    calc::Calculation calculation(database);
    const std::optional<double> general = GeneralMarkup(database);
    const QDate today = vb::Clock::today();
    double cost = 0;
    for (const std::int64_t card : requirementDishes(database, requirementId)) {
        for (const db::Row& line :
             database.query(QStringLiteral("SELECT DISTINCT id_card AS id_card, output AS output, "
                                           "id_type_eating AS id_type_eating FROM menutr_point "
                                           "WHERE idm=? AND id_type_eating=? AND id_card=?"),
                            {db::Value(requirementId), db::Value(eaterTypeId), db::Value(card)})) {
            const calc::RequirementSource source{requirementId, eaterTypeId, false};
            const double lineCost = calc::CalcRequirementLineCost(
                calculation, line.at(0).toInt64(), static_cast<float>(line.at(1).toDouble()), true,
                today, &source);
            double factor = 0;
            if (general) {
                const double dish =
                    database
                        .scalar(QStringLiteral("SELECT ifnull(nacenka,0) AS n FROM card_recipes "
                                               "WHERE id=?"),
                                {db::Value(card)})
                        .toDouble();
                factor = dish == 0 ? *general / 100 : dish / 100;
            }
            cost += lineCost + lineCost * factor;
        }
    }
    return cost;
}

double plannedCardCost(db::Database& database, std::int64_t eaterTypeId,
                       std::int64_t requirementId) {
    double cost = 0;
    for (const std::int64_t card : requirementDishes(database, requirementId))
        for (const db::Row& line : database.query(
                 QStringLiteral("SELECT DISTINCT m.id_card AS id_card, m.output AS output, "
                                "c.cost AS cost, m.id_type_eating AS id_type_eating "
                                "FROM menutr_point AS m JOIN card_recipes AS c ON m.id_card=c.id "
                                "WHERE m.idm=? AND m.id_card=? AND m.id_type_eating=?"),
                 {db::Value(requirementId), db::Value(card), db::Value(eaterTypeId)}))
            cost += line.at(1).toDouble() * line.at(2).toDouble() / 100;
    return cost;
}

} // namespace

double СтоимостьМТ(db::Database& database, std::int64_t eaterTypeId, long long /*eaterCount*/,
                   const QDate& date, std::int64_t requirementId, std::int64_t dayMenuId,
                   std::int64_t storeId) {
    try {
        const bool stockKept = core::SettingsRow::read(database).VestSkl;
        const db::Value filtr =
            database.scalar(QStringLiteral("SELECT filtr AS filtr FROM day_menu WHERE id=?"),
                            {db::Value(dayMenuId)});
        switch (PriceMethodFor(stockKept, filtr)) {
        case PriceMethod::LastDelivery: {
            const std::optional<double> markup = GeneralMarkup(database);
            const CostQueryArgs args{eaterTypeId,        date,  requirementId,
                                     markup.value_or(0), false, storeId};
            return roundMoney(RequirementCostQuery(
                database, markup ? CostQuery::GramsWithMarkup : CostQuery::Grams, args));
        }
        case PriceMethod::PlannedProducts:
            return plannedProductCost(database, eaterTypeId, requirementId);
        case PriceMethod::PlannedCards:
            return plannedCardCost(database, eaterTypeId, requirementId);
        case PriceMethod::None:
            break;
        }
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("СтоимостьМТ"), e);
    }
    return 0;
}

} // namespace menureq::print
