#pragma once

#include "calculation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace calc {

// Costs technological cards at planned prices: the cost of 100 g of a dish's output.
// Product lines count gross weight times the planned price per gram (seasonal gross
// weights when the option is on); a nested card counts its own cost, without markup,
// times its net weight over 100; the outer card's markup (its own, else the general one)
// is added once when markup is on. A loop of nested cards is noted in the calculation's
// report and the repeated card counts 0.
class CardCostCalculator {
public:
    explicit CardCostCalculator(Calculation& calc) : m_calc(calc) {}
    // On a calculation of its own.
    explicit CardCostCalculator(db::Database& database);

    // Reads every card's lines, products and markups at once (for work on all cards).
    void preloadAll() { m_calc.preloadAll(); }

    // The cost rounded to the program's decimals.
    double cost(std::int64_t cardId, bool withoutMarkup = false);

    // Writes the cards' costs (with markup) and answers how many were written. A card
    // whose cost meets a loop of nested cards keeps its stored cost; the loop is in the
    // report. progress hears how many cards were done after each. The caller holds the
    // transaction.
    int store(const std::vector<std::int64_t>& cardIds,
              const std::function<void(int done)>& progress = {});
    bool store(std::int64_t cardId) { return store(std::vector<std::int64_t>{cardId}) == 1; }

    Calculation& calculation() { return m_calc; }

private:
    double rawTotal(std::int64_t cardId, NestingPath& path);
    double costWithoutMarkup(std::int64_t cardId, NestingPath& path);
    void prepare(std::int64_t cardId);

    std::unique_ptr<Calculation> m_own;
    Calculation& m_calc;
    std::unordered_map<std::int64_t, double> m_plainCosts; // rounded, without markup
};

// The cost of one card on the open database; 0 without one. A loop of nested cards met
// is shown through the prompt interface.
double CalcCardCost(std::int64_t cardId, bool withoutMarkup);

// Asks whether to recalculate the cards of the category (Yes), every card (No) or
// nothing (Cancel), then stores each card's cost in one transaction, reporting progress;
// the loops of nested cards met are named in one warning.
void RecalcCategoryCosts(std::int64_t categoryId);

} // namespace calc
