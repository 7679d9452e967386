#pragma once

#include "core/printregistry.h"

#include <QDate>

#include <cstdint>
#include <vector>

namespace db {
class Database;
}

// The prints of technological cards and of their calculation cards.
namespace reports {

// The options of the print of technological cards, as the print parameters store them in
// the settings row, and the two the settings window sets.
struct TechCardOptions {
    int choice = 1;             // allPrint: 1 the selected cards, 2 of the day or category, 3 all
    bool byOutputs = false;     // out 2: per the output of each type of eaters, else per 100 g
    bool nestedRecipes = false; // vloj: the recipe of each nested dish after the card's own
    bool totalUse = false;      // genVloj: the products of the dish with its nested dishes
    bool onePerPage = false;    // TKlist: each card on its own page, else one after another
    bool requisites = false;    // DopRekvizit: the organisation, director and head nurse
    static TechCardOptions fromSettingsRow();
};

// Per card: the header, the ingredients gross and net per 100 g or per output of each type of
// eaters, the nested recipes and the total use when asked, the composition with the card
// vitamins and the technology text.
void PrintTechCards(const std::vector<std::int64_t>& cardIds, const TechCardOptions& options);
// The second form: the cards on one sheet one after another, as a recipe collection prints
// them, by dish categories.
void PrintTechCardCollection(const std::vector<std::int64_t>& cardIds);

// Where a print of technological cards is started from: the cards chosen there, and for the
// plan-menu its day.
struct TechCardSource {
    std::vector<std::int64_t> selected; // the selected cards (every listed card if none is)
    std::int64_t current = 0;           // the card of the current row or cell
    bool planMenu = false;
    std::int64_t dayId = 0;
    static TechCardSource fromArgs(const core::PrintArgs& args);
};
// The cards of the stored choice: 1 the selected ones; 2 those of the plan-menu's day, or of
// the current card's dish category; 3 every card of the plan-menu, or every card. The
// categories and the whole book in category and name order.
std::vector<std::int64_t> ChosenCards(db::Database& database, const TechCardSource& source,
                                      int choice);
// The print as the windows start it once the print parameters are stored: the cards of the
// stored choice, in the main form with the stored options or in the second form.
void PrintChosenTechCards(const core::PrintArgs& args, bool secondForm);

// The calculation card of a dish: the expanded products with unit, gross quantity in that
// unit, unit price (last delivery by the date, else planned) and sum; the rounded total, the
// markup when on and the sale price; per 100 g, or a column group per type of eaters with an
// output.
void PrintCalcCard(std::int64_t cardId, bool byOutputs, const QDate& date, bool plannedPrices);

} // namespace reports
