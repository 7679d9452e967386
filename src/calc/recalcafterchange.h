#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace calc {

// After a card's recipe changed: unless the user switched the offer off, asks whether to
// recalculate the card's composition and then, when some product has a planned price,
// whether to recalculate its cost, and does what was agreed. A loop of nested cards met
// is shown as a warning right after the step that met it, and leaves the card's stored
// values as they were; the cost question still comes. Answers the composition's result
// list (see NutritionCalculator::store) when it was recalculated.
std::vector<double> AskRecalcCard(const QString& cardName, std::int64_t cardId, bool fillResult);

} // namespace calc
