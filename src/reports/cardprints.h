#pragma once

#include <QDate>

#include <cstdint>
#include <vector>

// The prints of technological cards and of their calculation cards.
namespace reports {

struct TechCardOptions {
    // 0: per 100 g of the dish; else the output of this type of eaters.
    std::int64_t eaterTypeId = 0;
    bool expandNested = true; // nested recipes as their products, and their total use
    // Read from the settings row when not given: each card on its own page, and the
    // organisation, director and head nurse above each card.
    bool onePerPage = false;
    bool requisites = false;
    static TechCardOptions fromSettingsRow();
};

// Per card: the header, the ingredients gross and net, the composition with the card
// vitamins and the technology text; each card on its own page or one after another.
void PrintTechCards(const std::vector<std::int64_t>& cardIds, const TechCardOptions& options);

// The calculation card of a dish: the expanded products with unit, gross quantity in that
// unit, unit price (last delivery by the date, else planned) and sum; the rounded total, the
// markup when on and the sale price; per 100 g, or a column group per type of eaters with an
// output.
void PrintCalcCard(std::int64_t cardId, bool byOutputs, const QDate& date, bool plannedPrices);

} // namespace reports
