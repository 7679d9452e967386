#pragma once

#include "idcache.h"
#include "kitchensettings.h"
#include "nestedcardcycle.h"
#include "productinfo.h"
#include "recipebook.h"
#include "seasonal.h"

#include <QDate>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace calc {

// One calculation's view of the kitchen: what it has read it keeps for its life, and it
// reads only what a call needs (the cards of the dishes asked for, their products, their
// last-delivery prices). Make one per analysis, print or order and pass it to every
// computation of that work; the figures are those of separate calls, without the
// repeated reading. The settings row and "today" are taken when it is made. Computations
// note in its report what they could not count (see CalcReport) and go on.
class Calculation {
public:
    explicit Calculation(db::Database& database);
    Calculation(const Calculation&) = delete;
    Calculation& operator=(const Calculation&) = delete;

    db::Database& database() { return m_db; }
    const KitchenSettings& settings() const { return m_settings; }
    const QDate& today() const { return m_today; }
    CalcReport& report() { return m_report; }

    RecipeBook& recipes() { return m_recipes; }
    // Reads the cards' trees of nested cards and the products of their lines.
    void prepareCards(const std::vector<std::int64_t>& cardIds);
    // Reads every card, product and markup at once (for work on all cards).
    void preloadAll();

    // The product, or nullptr when its row is missing.
    const ProductInfo* product(std::int64_t productId) { return m_products.find(productId); }
    void loadProducts(const std::vector<std::int64_t>& productIds) { m_products.load(productIds); }

    // The price per gram of the product's last delivery on or before the date, or nothing
    // (see LastDeliveryPricesPerGram).
    std::optional<double> lastDeliveryPrice(const QDate& date, std::int64_t productId);
    void loadLastDeliveryPrices(const QDate& date, const std::vector<std::int64_t>& productIds);

    // The gross weight to use at the date by the product's seasonal losses (SeasonalBrutto).
    double seasonalBrutto(const QDate& date, std::int64_t productId, double quantity);

    // The markup of a dish in percent: its own, else the general one.
    double markupPercent(std::int64_t cardId);
    void loadMarkups(const std::vector<std::int64_t>& cardIds) { m_markups.load(cardIds); }

    // The portion weight (output1) of the card's dish for the type of eater, or nothing.
    std::optional<double> output(std::int64_t cardId, std::int64_t eaterTypeId);

private:
    IdCache<double>& pricesAt(const QDate& date);

    db::Database& m_db;
    KitchenSettings m_settings;
    QDate m_today;
    CalcReport m_report;
    RecipeBook m_recipes;
    IdCache<ProductInfo> m_products;
    std::map<QDate, std::unique_ptr<IdCache<double>>> m_prices;
    std::optional<SeasonalLosses> m_seasons;
    IdCache<db::Value> m_markups;
    IdCache<std::vector<std::pair<std::int64_t, double>>> m_outputs; // eater type, grams
};

// The open database; throws db::Error when none is open.
db::Database& OpenDatabase();

// Runs a computation on a calculation of its own on the open database and shows what its
// report noted; for callers that compute once.
template <class Compute> auto WithOwnCalculation(Compute&& compute) {
    Calculation calc(OpenDatabase());
    auto result = compute(calc);
    calc.report().showNew();
    return result;
}

} // namespace calc
