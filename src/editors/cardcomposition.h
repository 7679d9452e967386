#pragma once

#include "fieldlayout.h"

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The stored composition of a technological card or a product as their windows show it, and
// the card's stored composition for another weight ("Пересчитать"). Read in one pass; no
// window needed.
namespace editors {

// A card's composition boxes: the weight it is stored for, each entry's amount for that
// weight and its loss in cooking, as texts. A new card shows 100 g and zeros; a card that
// is gone shows zeros and leaves the weight as it stands (no weight).
struct CardCompositionTexts {
    std::optional<QString> weight;
    std::vector<QString> amounts;
    std::vector<QString> losses;
};
CardCompositionTexts ReadCardComposition(db::Database& database, std::int64_t cardId,
                                         const FieldLayout& entries);

// A product's composition boxes per 100 g; zeros for a new product or one that is gone.
std::vector<QString> ReadProductComposition(db::Database& database, std::int64_t productId,
                                            const FieldLayout& entries);

// The card's stored amounts per 100 g for the grams given, rounded half to even to 2
// decimals, as the boxes show them; nothing for an entry whose stored value is empty (and
// for a vitamin the card has no row of), so that its box keeps its text. All nothing when
// the card is gone.
std::vector<std::optional<QString>> RecalculatedComposition(db::Database& database,
                                                            std::int64_t cardId,
                                                            const FieldLayout& entries, int grams);

// The vitamin entries of a composition list, each with the vitamin its short name names, as
// (entry, vitamin id); an entry whose vitamin was deleted meanwhile is left out.
std::vector<std::pair<int, std::int64_t>> VitaminEntries(db::Database& database,
                                                         const FieldLayout& entries);

// The first vitamin of each short name, as the composition lists find a vitamin.
std::vector<std::pair<QString, std::int64_t>> VitaminIdsByShortName(db::Database& database);
std::optional<std::int64_t> VitaminIdOf(const std::vector<std::pair<QString, std::int64_t>>& ids,
                                        const QString& shortName);

} // namespace editors
