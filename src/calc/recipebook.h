#pragma once

#include "idcache.h"

#include <cstdint>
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

// The recipe lines of cards, read when first needed (the lines of many cards with one
// statement, through the index on the line's card) and kept for the life of the object.
class RecipeBook {
public:
    explicit RecipeBook(db::Database& database);

    // Reads the lines of every card with one statement (for work on all cards).
    void preloadAll() { m_lines.loadAll(); }
    // Reads the lines of the cards and of every card nested in them, one statement per
    // level of nesting; answers the cards of those trees, each once.
    std::vector<std::int64_t> loadTrees(const std::vector<std::int64_t>& cardIds);
    // The card's countable lines in the order of their ids.
    const std::vector<RecipeLine>& lines(std::int64_t cardId);

    db::Database& database() { return m_db; }

private:
    db::Database& m_db;
    IdCache<std::vector<RecipeLine>> m_lines;
};

} // namespace calc
