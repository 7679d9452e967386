#pragma once

#include "calculation.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
// sum over one card's own product lines reduced by that card's losses in cooking. Reads
// only the cards and products a card needs, or everything at once for work on all cards.
// A loop of nested cards is noted in the calculation's report and the card is not
// stored (its composition would be incomplete).
class NutritionCalculator {
public:
    explicit NutritionCalculator(Calculation& calc);
    // On a calculation of its own.
    explicit NutritionCalculator(db::Database& database);
    // Its readers know the object: it stays where it was made.
    NutritionCalculator(const NutritionCalculator&) = delete;
    NutritionCalculator& operator=(const NutritionCalculator&) = delete;

    // Reads every card, product and content at once (for work on all cards).
    void preloadAll();
    const std::vector<CardVitamin>& cardVitamins() const { return m_vitamins; }

    NutritionTotals compute(std::int64_t cardId);

    // What storing a card writes, computed without writing.
    struct CardComposition {
        std::int64_t cardId = 0;
        bool cardExists = false;
        bool complete = true; // no loop of nested cards was met
        double weight = 100;  // the card's weight vih, 100 when empty
        double fat = 0, protein = 0, carbohyd = 0, calories = 0;
        double fatVih = 0, proteinVih = 0, carbohydVih = 0, caloriesVih = 0;
        std::vector<double> vitamins, vitaminsVih;
        std::vector<db::Value> keptLosses;
    };
    CardComposition prepare(std::int64_t cardId);
    // Writes the rows of the existing, complete cards and replaces their vitamin rows;
    // the caller holds the transaction.
    void write(const std::vector<CardComposition>& cards);

    // Computes and stores the card's composition and its vitamin rows in one
    // transaction. With fillResult and at least one card vitamin, answers protein, fat,
    // carbohydrates and energy in the card's weight, then each vitamin's content in it;
    // otherwise, or when a loop of nested cards left the card unchanged, an empty list.
    // Throws db::Error, writing nothing.
    std::vector<double> store(std::int64_t cardId, bool fillResult);

    Calculation& calculation() { return m_calc; }

private:
    struct CardRow {
        db::Value weight;                                        // vih
        double fat = 0, protein = 0, carbohyd = 0, calories = 0; // losses in cooking, %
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
    using ProductsByCard = std::map<std::int64_t, std::vector<WeightedProduct>>;
    void collect(std::int64_t cardId, std::optional<double> weight, NestingPath& path,
                 ProductsByCard& byCard);
    void load(std::int64_t cardId);
    int vitaminIndex(std::int64_t vitaminId) const;
    void readCards(const std::optional<db::Value>& idSet,
                   std::unordered_map<std::int64_t, CardRow>& into);
    void readProducts(const std::optional<db::Value>& idSet,
                      std::unordered_map<std::int64_t, Composition>& into);

    std::unique_ptr<Calculation> m_own;
    Calculation& m_calc;
    std::vector<CardVitamin> m_vitamins;
    IdCache<CardRow> m_cards;
    IdCache<Composition> m_products;
};

// Recalculates and stores one card's composition on the open database; answers the
// result list described at NutritionCalculator::store. A loop of nested cards met is
// shown through the prompt interface.
std::vector<double> CalcCardNutrition(std::int64_t cardId, bool fillResult);

// Recalculates the composition of every card in one transaction; answers the texts of
// the loops of nested cards that left cards unchanged. progress hears how many cards were
// computed after each.
QStringList RecalcAllCardsNutrition(const std::function<void(int done)>& progress = {});

} // namespace calc
