#pragma once

#include "nestedcardcycle.h"
#include "recipebook.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace calc {

// A vitamin or mineral that takes part in the composition of cards.
struct CardVitamin {
    std::int64_t id = 0;
    QString shortName;
};

// The card vitamins in the one order that every list of them uses.
std::vector<CardVitamin> ReadCardVitamins(db::Database& database);

// The content of 100 g of a dish.
struct NutritionTotals {
    double fat = 0, protein = 0, carbohyd = 0, calories = 0; // grams, kilocalories
    std::vector<double> vitamins; // milligrams, in the order of the card vitamins
};

// Computes a card's composition from the net weight of its products (nested cards
// expanded, each with its own weight), each product reduced by its inedible share, the
// sum over one card's own product lines reduced by that card's losses in cooking.
class NutritionCalculator {
public:
    explicit NutritionCalculator(db::Database& database);

    // Reads every card, product and content at once (for work on all cards).
    void preloadAll();
    const std::vector<CardVitamin>& cardVitamins() const { return m_vitamins; }

    // Throws NestedCardCycle.
    NutritionTotals compute(std::int64_t cardId);

    // Computes and stores the card's composition and its vitamin rows in one
    // transaction. With fillResult and at least one card vitamin, answers protein, fat,
    // carbohydrates and energy in the card's weight, then each vitamin's content in it;
    // otherwise an empty list. Throws NestedCardCycle or db::Error, writing nothing.
    std::vector<double> store(std::int64_t cardId, bool fillResult);

    // What storing a card writes, computed without writing. Throws NestedCardCycle.
    struct CardComposition {
        std::int64_t cardId = 0;
        bool cardExists = false;
        double weight = 100; // the card's weight vih, 100 when empty
        double fat = 0, protein = 0, carbohyd = 0, calories = 0;
        double fatVih = 0, proteinVih = 0, carbohydVih = 0, caloriesVih = 0;
        std::vector<double> vitamins, vitaminsVih;
        std::vector<db::Value> keptLosses;
    };
    CardComposition prepare(std::int64_t cardId);
    // Writes the cards' rows and replaces their vitamin rows; the caller holds the
    // transaction.
    void write(const std::vector<CardComposition>& cards);

private:
    struct Losses {
        double fat = 0, protein = 0, carbohyd = 0, calories = 0;
        std::vector<db::Value> vitamins; // kolpr per card vitamin, empty when none
    };
    struct Composition {
        double fat = 0, protein = 0, carbohyd = 0, calories = 0, inedible = 0;
        std::vector<std::optional<double>> vitamins;
    };
    struct WeightedProduct {
        std::int64_t productId;
        double netGrams; // per 100 g of the top dish
    };
    void collect(std::int64_t cardId, std::optional<double> weight, NestingPath& path,
                 std::unordered_map<std::int64_t, std::vector<WeightedProduct>>& byCard);
    const Losses& lossesOf(std::int64_t cardId);
    const Composition* compositionOf(std::int64_t productId);
    int vitaminIndex(std::int64_t vitaminId) const;

    db::Database& m_db;
    std::vector<CardVitamin> m_vitamins;
    RecipeBook m_book;
    bool m_all = false;
    std::unordered_map<std::int64_t, Losses> m_losses;
    std::unordered_map<std::int64_t, std::optional<Composition>> m_products;
};

// Recalculates and stores one card's composition on the open database; answers the
// result list described at NutritionCalculator::store.
std::vector<double> CalcCardNutrition(std::int64_t cardId, bool fillResult);

// Recalculates the composition of every card in one transaction; answers the texts of
// the cycles that left cards unchanged.
QStringList RecalcAllCardsNutrition();

} // namespace calc
