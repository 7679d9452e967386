#pragma once

#include "db/database.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The value of a menu-requirement's products: per eater of one type for the prints, and the
// whole working copy for the editor's total. Products are priced at their last delivery up to
// the day (in one store, or all with store 0); nothing is written to the file.
namespace menureq::print {

// The four cost queries. The gram members value one portion's grams (kol) at the price per
// gram, so they give the cost per eater; the unit members value what is drawn for all eaters
// (kolv) at the price per unit of the product, so they give the cost of the whole type.
enum class CostQuery {
    GramsWithMarkup, // ЗапросСтоимостиМТНаценка: the card's markup when it is set (0 is 0%)
    Grams, // ЗапросСтоимостиМТ
    UnitsWithMarkup, // ЗапросСтоимостиМТНаценкаЕд: the card's markup unless null or 0
    Units, // ЗапросСтоимостиМТЕд
};

struct CostQueryArgs {
    std::int64_t eaterTypeId = 0;
    QDate date;
    std::int64_t requirementId = 0; // IDM, or IDM1 of the working copy
    double markupPercent = 0;       // the general markup, read by the markup members only
    bool workingCopy = false;       // menutr_point1 rather than the posted menutr_point
    std::int64_t storeId = 0;       // 0: every store
};

// Last-delivery prices per gram at one day and store, each product read once: the editor keeps
// one while the stock cannot change under it, so that its refreshes and its types of eaters
// share one pass over the batches. Another day or store starts it anew.
class LastDeliveryPriceMemo {
public:
    // The prices known for the products, those not asked before read in one pass.
    const std::unordered_map<std::int64_t, double>&
    prices(db::Database& database, const QDate& day, std::int64_t storeId,
           const std::vector<std::int64_t>& products);
    void forget();

private:
    QDate m_day;
    std::int64_t m_store = 0;
    std::unordered_set<std::int64_t> m_asked;
    std::unordered_map<std::int64_t, double> m_prices;
};

// "stoimv" of one member: the sum over the lines of price × (1 + markup / 100) × quantity,
// unrounded; a product without a price adds nothing, lines whose product has no unit (and, in
// the markup members, lines without a card) drop out.
// Prices come from the memo when one is given.
double RequirementCostQuery(db::Database& database, CostQuery member, const CostQueryArgs& args,
                            LastDeliveryPriceMemo* memo = nullptr);

// The general markup when the markup is on (INF.NACEN), else nothing.
std::optional<double> GeneralMarkup(db::Database& database);

// СтоимостьЧерновикаМТ: the working copy of the day menu's requirement at last-delivery
// prices, every type of eater of the day menu in id order, with the markup when it is on,
// rounded to the program's decimals. The copy's products are priced in one pass, through the
// memo when one is given.
double СтоимостьЧерновикаМТ(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                            std::int64_t storeId, LastDeliveryPriceMemo* memo = nullptr);
// The same with a failure thrown rather than counted as 0.
double DraftCostAtLastDelivery(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                               std::int64_t storeId, LastDeliveryPriceMemo* memo = nullptr);

// СтоимостьМТ: the cost per eater of one type in a posted requirement, by the stock switch
// and the day menu's price mode: last delivery (rounded), planned product prices (with the
// markup when on) or planned card prices; any other combination is 0. The eater count is
// not read.
double СтоимостьМТ(db::Database& database, std::int64_t eaterTypeId, long long eaterCount,
                   const QDate& date, std::int64_t requirementId, std::int64_t dayMenuId,
                   std::int64_t storeId);

// Which way СтоимостьМТ values, from INF.VestSkl and day_menu.filtr.
enum class PriceMethod { None, LastDelivery, PlannedProducts, PlannedCards };
PriceMethod PriceMethodFor(bool stockKept, const db::Value& filtr);

} // namespace menureq::print
