#include "calculation.h"

#include "core/dbhelpers.h"
#include "prices.h"
#include "vb/clock.h"

namespace calc {

Calculation::Calculation(db::Database& database)
    : m_db(database), m_settings(KitchenSettings::read(database)), m_today(vb::Clock::today()),
      m_report(&database), m_recipes(database),
      m_products([&database](const std::optional<db::Value>& idSet, ProductInfoMap& into) {
          ReadProductInfoInto(database, idSet, into);
      }),
      m_markups([&database](const std::optional<db::Value>& idSet,
                            std::unordered_map<std::int64_t, db::Value>& into) {
          db::Params params;
          const QString sql =
              QStringLiteral("SELECT id AS id, nacenka AS nacenka FROM card_recipes WHERE 1=1") +
              IdFilter(QStringLiteral("id"), idSet, params);
          for (const auto& row : database.query(sql, params))
              into.emplace(row.at(0).toInt64(), row.at(1));
      }),
      m_outputs([&database](
                    const std::optional<db::Value>& idSet,
                    std::unordered_map<std::int64_t, std::vector<std::pair<std::int64_t, double>>>&
                        into) {
          db::Params params;
          const QString sql =
              QStringLiteral("SELECT id_card_recipe AS card, id_type_eating AS eaters, "
                             "output1 AS grams FROM output WHERE 1=1") +
              IdFilter(QStringLiteral("id_card_recipe"), idSet, params) +
              QStringLiteral(" ORDER BY id");
          for (const auto& row : database.query(sql, params))
              into[row.at(0).toInt64()].emplace_back(row.at(1).toInt64(), row.at(2).toDouble());
      }) {}

void Calculation::prepareCards(const std::vector<std::int64_t>& cardIds) {
    std::vector<std::int64_t> products;
    for (const auto card : m_recipes.loadTrees(cardIds))
        for (const auto& line : m_recipes.lines(card))
            if (!line.isCard)
                products.push_back(line.itemId);
    m_products.load(products);
}

void Calculation::preloadAll() {
    m_recipes.preloadAll();
    m_products.loadAll();
    m_markups.loadAll();
}

IdCache<double>& Calculation::pricesAt(const QDate& date) {
    auto& cache = m_prices[date];
    if (!cache) {
        db::Database& database = m_db;
        cache = std::make_unique<IdCache<double>>(
            [&database, date](const std::optional<db::Value>& idSet,
                              std::unordered_map<std::int64_t, double>& into) {
                ReadLastDeliveryPrices(database, date, idSet, into);
            });
    }
    return *cache;
}

std::optional<double> Calculation::lastDeliveryPrice(const QDate& date, std::int64_t productId) {
    const double* price = pricesAt(date).find(productId);
    return price ? std::optional(*price) : std::nullopt;
}

void Calculation::loadLastDeliveryPrices(const QDate& date,
                                         const std::vector<std::int64_t>& productIds) {
    // A few hundred products have about as many batches to find through the index as
    // the whole table has to read.
    constexpr std::size_t kWholeTableFrom = 300;
    pricesAt(date).load(productIds, kWholeTableFrom);
}

double Calculation::seasonalBrutto(const QDate& date, std::int64_t productId, double quantity) {
    if (!m_seasons)
        m_seasons.emplace(m_db);
    return m_seasons->brutto(date, productId, quantity);
}

double Calculation::markupPercent(std::int64_t cardId) {
    const db::Value* own = m_markups.find(cardId);
    return MarkupPercent(own ? *own : db::Value(), m_settings);
}

std::optional<double> Calculation::output(std::int64_t cardId, std::int64_t eaterTypeId) {
    if (const auto* outputs = m_outputs.find(cardId))
        for (const auto& [eaters, grams] : *outputs)
            if (eaters == eaterTypeId)
                return grams;
    return std::nullopt;
}

db::Database& OpenDatabase() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        throw db::Error(db::errors::NotOpen, QStringLiteral("База данных не открыта."));
    return *database;
}

} // namespace calc
