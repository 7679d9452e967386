#pragma once

#include "db/database.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace calc {

// One countable line of a technological card: a product line or a nested-card line.
// Comment and variant lines never count and are not kept.
struct RecipeLine {
    std::int64_t id = 0;
    std::int64_t cardId = 0; // the card the line belongs to
    std::int64_t itemId = 0; // the product, or the nested card on a nested-card line
    double brutto = 0;       // gross grams per 100 g of the card's dish
    double netto = 0;        // net grams per 100 g of the card's dish
    bool isCard = false;
    bool itemExists = false; // the product row, or the nested card's row, is present
};

// The recipe lines of cards, read once per card (or all at once for work on every card)
// and kept for the life of the object.
class RecipeBook {
public:
    explicit RecipeBook(db::Database& database) : m_db(database) {}

    // Reads the lines of every card with one statement.
    void preloadAll();
    // The card's countable lines in the order of their ids.
    const std::vector<RecipeLine>& lines(std::int64_t cardId);

    db::Database& database() { return m_db; }

private:
    db::Database& m_db;
    bool m_all = false;
    std::unordered_map<std::int64_t, std::vector<RecipeLine>> m_lines;
};

} // namespace calc
