#include "menucost.h"

#include "core/dbhelpers.h"
#include "kitchensettings.h"
#include "prices.h"
#include "productinfo.h"
#include "quantities.h"
#include "seasonal.h"
#include "vb/clock.h"

#include <optional>
#include <unordered_map>

namespace calc {

namespace {

db::Value idValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

// A menu type with status 1 plans its menu by dish categories, any other by meals.
constexpr int kPlannedByCategories = 1;

struct DishPlacement {
    std::int64_t cardId;
    double portion; // output1 for the type of eater
};

std::vector<DishPlacement> dishesInScope(db::Database& database, std::int64_t id,
                                         std::int64_t eaterTypeId, MenuScope scope,
                                         std::int64_t groupId, std::int64_t cardId) {
    QString sql = QStringLiteral("SELECT p.id_card_recipes, o.output1 FROM plan_menu AS p "
                                 "JOIN output AS o ON o.id_card_recipe=p.id_card_recipes "
                                 "AND o.id_type_eating=? ");
    db::Params params{idValue(eaterTypeId)};
    if (scope == MenuScope::MenuType) {
        sql += QStringLiteral("JOIN days AS d ON d.id=p.id_day WHERE d.id_type_menu=?");
        params.push_back(idValue(id));
    } else {
        sql += QStringLiteral("WHERE p.id_day=?");
        params.push_back(idValue(id));
    }
    if (scope == MenuScope::Group || scope == MenuScope::Dish) {
        // A meal id and a category id may well be equal numbers: filter by the one column
        // that the day's menu type groups its plan-menu by.
        const auto grouping =
            database.scalar(QStringLiteral("SELECT tm.status FROM days AS d JOIN type_menu AS tm "
                                           "ON tm.id=d.id_type_menu WHERE d.id=?"),
                            {idValue(id)});
        sql += grouping.toInt64() == kPlannedByCategories ? QStringLiteral(" AND p.id_type_meal=?")
                                                          : QStringLiteral(" AND p.id_eating=?");
        params.push_back(idValue(groupId));
    }
    if (scope == MenuScope::Dish) {
        sql += QStringLiteral(" AND p.id_card_recipes=?");
        params.push_back(idValue(cardId));
    }
    sql += QStringLiteral(" ORDER BY p.id");
    std::vector<DishPlacement> dishes;
    for (const auto& row : database.query(sql, params))
        dishes.push_back({row.at(0).toInt64(), row.at(1).toDouble()});
    return dishes;
}

struct MenuLine {
    std::int64_t productId;
    double gross; // grams for one portion, rounded to 2 decimals
    std::int64_t dishId;
};

} // namespace

MenuCost CalcMenuCost(std::int64_t id, std::int64_t eaterTypeId, MenuScope scope,
                      std::int64_t groupId, bool withoutMarkup, std::int64_t cardId) {
    MenuCost result;
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return result;
    const auto dishes = dishesInScope(*database, id, eaterTypeId, scope, groupId, cardId);
    if (dishes.empty())
        return result;

    // Recipe lines have no index on their card: one pass over them all beats a pass per
    // dish and nested card.
    RecipeBook book(*database);
    book.preloadAll();
    std::vector<MenuLine> lines;
    for (const auto& dish : dishes) {
        for (const auto& line : book.lines(dish.cardId)) {
            if (!line.isCard) {
                lines.push_back(
                    {line.itemId, RoundHalfEven(line.brutto * dish.portion / 100, 2), dish.cardId});
            } else if (line.itemExists && line.itemId != dish.cardId) {
                const double weight = RoundHalfEven(line.netto * dish.portion / 100, 2);
                for (const auto& nested : ExpandCardLines(book, line.itemId, weight, dish.cardId))
                    lines.push_back({nested.productId, nested.brutto, dish.cardId});
            }
        }
    }

    const QDate today = vb::Clock::today();
    const auto settings = KitchenSettings::read(*database);
    const auto products = ReadProductInfo(*database);
    const auto lastPrices = LastDeliveryPricesPerGram(*database, today);
    std::optional<SeasonalLosses> seasons;
    if (settings.seasonal)
        seasons.emplace(*database);
    const bool markup = settings.markupOn && !withoutMarkup;
    std::unordered_map<std::int64_t, double> dishMarkups;
    auto markupOf = [&](std::int64_t dishId) {
        auto found = dishMarkups.find(dishId);
        if (found == dishMarkups.end()) {
            const double percent = MarkupPercent(
                database->scalar(QStringLiteral("SELECT nacenka FROM card_recipes WHERE id=?"),
                                 {idValue(dishId)}),
                settings);
            found = dishMarkups.emplace(dishId, percent / 100).first;
        }
        return found->second;
    };

    for (const auto& line : lines) {
        const double gross =
            seasons ? seasons->brutto(today, line.productId, line.gross) : line.gross;
        const auto last = lastPrices.find(line.productId);
        const double lastCost = last != lastPrices.end() ? last->second * gross : 0.0;
        double plannedCost = 0;
        const auto product = products.find(line.productId);
        if (product != products.end())
            if (const auto perGram = PlannedPricePerGram(product->second, true))
                plannedCost = RoundCost(*perGram * gross);
        if (markup) {
            const double m = markupOf(line.dishId);
            result.lastDelivery += RoundCost(lastCost + lastCost * m);
            result.planned += RoundCost(plannedCost + plannedCost * m);
        } else {
            result.lastDelivery += RoundCost(lastCost);
            result.planned += plannedCost;
        }
    }
    return result;
}

} // namespace calc
