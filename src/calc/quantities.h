#pragma once

#include "calculation.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace calc {

// Product quantities of cards, plan-menus and day menus, nested cards expanded to any
// depth. A line naming its own card is skipped. A loop through other cards is noted in
// the calculation's report, the line that closes it is left out and the rest is counted.
// The calls without a calculation make one on the open database for themselves and show
// its report through the prompt interface; they throw db::Error when no database is open.

// One product line of an expanded card, for a given weight of the top dish.
struct ExpandedLine {
    std::int64_t lineId = 0;
    std::int64_t productId = 0;
    double brutto = 0;            // gross grams, rounded to 2 decimals
    double netto = 0;             // net grams, rounded to 2 decimals
    db::Value ruleOkr;            // the product's rounding rule, carried to the caller
    std::int64_t topCardId = 0;   // the dish the expansion is made for
    std::int64_t ownerCardId = 0; // the card whose recipe holds the line
};

// The product lines of a card for a weight of its dish in grams. The weight handed down
// to a nested card is its line's net weight for the current weight, rounded to 2
// decimals; lines whose product row is missing drop out.
std::vector<ExpandedLine> ExpandCard(Calculation& calc, std::int64_t cardId, double weight,
                                     std::int64_t topCardId);
// The same appended to out, for a caller whose own cards are already on the path; the
// card's trees must have been read (Calculation::prepareCards).
void AppendExpandedLines(Calculation& calc, NestingPath& path, std::int64_t cardId, double weight,
                         std::int64_t topCardId, std::vector<ExpandedLine>& out);

// One product of a card for a type of eater and a number of eaters, summed over its lines
// and nested cards; nothing is rounded.
struct ProductQuantity {
    std::int64_t productId = 0;
    QString name;
    db::Value ruleOkr;
    double grossPerPortion = 0; // grams
    double grossTotal = 0;      // in the product's unit, for all eaters
    double netPerPortion = 0;
    double netTotal = 0;
};

// The products of a card at its output for the type of eater, sorted by product name.
// A card without an output row for the type of eater gives nothing; a product without a
// unit drops out; a product whose unit's factor is 0 is left out and named in the report.
std::vector<ProductQuantity> CardOutputProducts(Calculation& calc, std::int64_t cardId,
                                                std::int64_t eaterTypeId, double eaters);
std::vector<ProductQuantity> CardOutputProducts(std::int64_t cardId, std::int64_t eaterTypeId,
                                                double eaters);

// One product line of a plan-menu dish for one portion; nested cards name themselves.
struct PlanMenuProductRow {
    std::int64_t productId = 0;
    double grossPerPortion = 0; // grams
    std::int64_t eaterTypeId = 0;
    std::int64_t cardId = 0; // the plan's dish, or the nested card
    std::int64_t eaters = 0;
    db::Value ruleOkr; // the product's rounding rule; none for a nested card's product
};

// The product lines of the dishes of the given planned days for a type of eater in use,
// one set per placement of a dish.
std::vector<PlanMenuProductRow> PlanMenuProducts(Calculation& calc,
                                                 const std::vector<std::int64_t>& dayIds,
                                                 std::int64_t eaterTypeId, std::int64_t eaters);
std::vector<PlanMenuProductRow> PlanMenuProducts(const std::vector<std::int64_t>& dayIds,
                                                 std::int64_t eaterTypeId, std::int64_t eaters);

// One product line of a day-menu dish for one portion.
struct DayMenuProductRow {
    std::int64_t productId = 0;
    double grossPerPortion = 0;
    double netPerPortion = 0;
    std::int64_t eaterTypeId = 0;
    std::int64_t cardId = 0; // the day menu's dish, or the nested card
    // The dish's own gross grams again; empty on the lines that nested cards bring.
    std::optional<double> dishGross;
    std::int64_t eaters = 0; // eaters of the type for that dish
};

// The product lines of the dishes of a day menu served to a type of eater in use with a
// positive number of eaters.
std::vector<DayMenuProductRow> DayMenuProducts(Calculation& calc, std::int64_t dayMenuId,
                                               std::int64_t eaterTypeId);
std::vector<DayMenuProductRow> DayMenuProducts(std::int64_t dayMenuId, std::int64_t eaterTypeId);

} // namespace calc
