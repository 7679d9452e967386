#include "requirementcost.h"
#include "requirementids.h"

#include "menureq/print/requirementcost.h"

#include "calc/calculation.h"
#include "calc/prices.h"
#include "core/settingsrow.h"

#include <map>

namespace menureq {

namespace {

enum class Pricing { None, LastDelivery, ProductPlan, CardPlan };

Pricing PricingOf(db::Database& database, std::int64_t dayMenuId) {
    const db::Value mode = database.scalar(
        QStringLiteral("SELECT filtr AS filtr FROM day_menu WHERE id=?"), {Id(dayMenuId)});
    const int index = mode.isNull() ? 0 : mode.toInt();
    const bool stockKeeping = core::SettingsRow::read(database).VestSkl;
    const int shifted = stockKeeping ? index : index + 1;
    switch (shifted) {
    case 0:
        return Pricing::LastDelivery;
    case 1:
        return Pricing::ProductPlan;
    case 2:
        return Pricing::CardPlan;
    default:
        return Pricing::None;
    }
}

// The most eaters recorded for each dish and type of eater in the day menu.
std::map<std::pair<std::int64_t, std::int64_t>, double> EaterCounts(db::Database& database,
                                                                    std::int64_t dayMenuId) {
    std::map<std::pair<std::int64_t, std::int64_t>, double> out;
    database.forEachRow(
        QStringLiteral("SELECT dmp.id_card_recipe AS card, qe.id_type_eating AS tid, "
                       "max(qe.quantity) AS q FROM quantity_eating AS qe JOIN day_menu_point AS "
                       "dmp ON dmp.id=qe.id_day_menu_point JOIN type_eating AS t ON "
                       "t.id=qe.id_type_eating WHERE dmp.id_day_menu=? "
                       "GROUP BY dmp.id_card_recipe, qe.id_type_eating"),
        {Id(dayMenuId)}, [&out](const db::Row& row) {
            out[{row.at(0).toInt64(), row.at(1).toInt64()}] = row.at(2).toDouble();
        });
    return out;
}

double PlannedCost(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                   Pricing pricing) {
    const auto eaters = EaterCounts(database, dayMenuId);
    const auto eatersOf = [&eaters](std::int64_t card, std::int64_t type) {
        const auto found = eaters.find({card, type});
        return found != eaters.end() ? found->second : 0.0;
    };
    calc::Calculation calculation(database);
    const db::RowSet dishes = database.query(
        QStringLiteral("SELECT d.id_card_recipe AS card FROM MENUTM1 AS l JOIN day_menu_point AS "
                       "d ON d.id_day_menu=l.ID_day_menu WHERE l.IDM1=?"),
        {Id(draftId)});
    double total = 0;
    for (const db::Row& dish : dishes) {
        const std::int64_t card = dish.at(0).toInt64();
        if (pricing == Pricing::CardPlan) {
            database.forEachRow(
                QStringLiteral(
                    "SELECT DISTINCT m.id_card AS id_card, m.output AS output, c.cost "
                    "AS cost, m.id_type_eating AS tid FROM MENUTR_POINT1 AS m JOIN "
                    "card_recipes AS c ON c.id=m.id_card WHERE m.IDM1=? AND m.id_card=?"),
                {Id(draftId), Id(card)}, [&](const db::Row& line) {
                    total += eatersOf(card, line.at(3).toInt64()) * line.at(2).toDouble() *
                             line.at(1).toDouble() / 100;
                });
            continue;
        }
        const double markup =
            calculation.settings().markupOn ? calculation.markupPercent(card) / 100 : 0.0;
        database.forEachRow(
            QStringLiteral("SELECT DISTINCT id_card AS id_card, output AS output, id_type_eating "
                           "AS tid FROM MENUTR_POINT1 WHERE id_card=? AND IDM1=?"),
            {Id(card), Id(draftId)}, [&](const db::Row& line) {
                const calc::RequirementSource source{draftId, line.at(2).toInt64(), true};
                double portion = calc::CalcRequirementLineCost(
                    calculation, card, line.at(1).toDouble(), true, calculation.today(), &source);
                if (markup > 0)
                    portion += markup * portion;
                total += portion * eatersOf(card, line.at(2).toInt64());
            });
    }
    return total;
}

} // namespace

double RequirementTotalCost(db::Database& database, std::int64_t dayMenuId, std::int64_t draftId,
                            std::int64_t storeId, PricingFailure onFailure,
                            print::LastDeliveryPriceMemo* memo) {
    switch (PricingOf(database, dayMenuId)) {
    case Pricing::LastDelivery:
        return onFailure == PricingFailure::Throws
                   ? print::DraftCostAtLastDelivery(database, dayMenuId, draftId, storeId, memo)
                   : print::СтоимостьЧерновикаМТ(database, dayMenuId, draftId, storeId, memo);
    case Pricing::ProductPlan:
    case Pricing::CardPlan:
        return calc::RoundCost(
            PlannedCost(database, dayMenuId, draftId, PricingOf(database, dayMenuId)));
    case Pricing::None:
        break;
    }
    return 0;
}

} // namespace menureq
