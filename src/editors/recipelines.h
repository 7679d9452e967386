#pragma once

#include <QStringList>

#include <cstdint>

// What the record editor needs of the lines of a technological card, without a window.
namespace editors {

// Numbers the repeated names of a list in place: the first two equal names end in " [1]"
// and " [2]", a third in " [3]". A name that already holds a bracket is left alone, so
// numbering twice changes nothing.
void NumberRepeatedNames(QStringList& names);

// Whether the card to nest contains the owner card, directly or through nested cards at
// any depth, so that nesting it would put the owner into itself. A loop already stored
// among the cards answers true instead of running on, and so does a query that fails.
bool NestedCardCount(std::int64_t cardToNest, std::int64_t ownerCard);

} // namespace editors
