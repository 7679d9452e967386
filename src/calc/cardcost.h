#pragma once

#include "kitchensettings.h"
#include "nestedcardcycle.h"
#include "productinfo.h"
#include "recipebook.h"
#include "seasonal.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace calc {

// Costs technological cards at planned prices: the cost of 100 g of a dish's output.
// Product lines count gross weight times the planned price per gram (seasonal gross
// weights when the option is on); a nested card counts its own cost, without markup,
// times its net weight over 100; the outer card's markup (its own, else the general one)
// is added once when markup is on. Reads the data once, so costing many cards is cheap.
class CardCostCalculator {
public:
    explicit CardCostCalculator(db::Database& database);

    // Reads every card's lines at once (for work on all cards).
    void preloadAll() { m_book.preloadAll(); }

    // The cost rounded to the program's decimals. Throws NestedCardCycle.
    double cost(std::int64_t cardId, bool withoutMarkup = false);

    // Writes the card's cost (with markup); throws db::Error or NestedCardCycle.
    void store(std::int64_t cardId);

private:
    double rawTotal(std::int64_t cardId, NestingPath& path);
    double costWithoutMarkup(std::int64_t cardId, NestingPath& path);

    db::Database& m_db;
    KitchenSettings m_settings;
    RecipeBook m_book;
    ProductInfoMap m_products;
    std::optional<SeasonalLosses> m_seasons;
    QDate m_today;
    std::unordered_map<std::int64_t, double> m_plainCosts; // rounded, without markup
};

// The cost of one card on the open database.
double CalcCardCost(std::int64_t cardId, bool withoutMarkup);

// Asks whether to recalculate the cards of the category (Yes), every card (No) or
// nothing (Cancel), then stores each card's cost in one transaction, reporting progress.
void RecalcCategoryCosts(std::int64_t categoryId);

} // namespace calc
