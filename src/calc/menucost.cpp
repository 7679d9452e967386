#include "menucost.h"

#include "core/dbhelpers.h"
#include "quantities.h"

namespace calc {

namespace {

// A menu type with status 1 plans its menu by dish categories, any other by meals.
constexpr int kPlannedByCategories = 1;

struct DishPlacement {
    std::int64_t cardId;
    double portion; // output1 for the type of eater
};

std::vector<DishPlacement> dishesInScope(db::Database& database, std::int64_t id,
                                         std::int64_t eaterTypeId, MenuScope scope,
                                         std::int64_t groupId, std::int64_t cardId) {
    QString sql = QStringLiteral("SELECT p.id_card_recipes AS card, o.output1 AS grams "
                                 "FROM plan_menu AS p "
                                 "JOIN output AS o ON o.id_card_recipe=p.id_card_recipes "
                                 "AND o.id_type_eating=? ");
    db::Params params{db::Value(eaterTypeId)};
    if (scope == MenuScope::MenuType) {
        sql += QStringLiteral("JOIN days AS d ON d.id=p.id_day WHERE d.id_type_menu=?");
        params.push_back(db::Value(id));
    } else {
        sql += QStringLiteral("WHERE p.id_day=?");
        params.push_back(db::Value(id));
    }
    if (scope == MenuScope::Group || scope == MenuScope::Dish) {
        // A meal id and a category id may well be equal numbers: filter by the one column
        // that the day's menu type groups its plan-menu by.
        const auto grouping =
            database.scalar(QStringLiteral("SELECT tm.status FROM days AS d JOIN type_menu AS tm "
                                           "ON tm.id=d.id_type_menu WHERE d.id=?"),
                            {db::Value(id)});
        sql += grouping.toInt64() == kPlannedByCategories ? QStringLiteral(" AND p.id_type_meal=?")
                                                          : QStringLiteral(" AND p.id_eating=?");
        params.push_back(db::Value(groupId));
    }
    if (scope == MenuScope::Dish) {
        sql += QStringLiteral(" AND p.id_card_recipes=?");
        params.push_back(db::Value(cardId));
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

// The product lines of the dishes for one portion each: a dish's own lines (whether or
// not the product row exists) and the lines of its nested cards, expanded at the nested
// line's net weight.
std::vector<MenuLine> menuLines(Calculation& calc, const std::vector<DishPlacement>& dishes) {
    std::vector<std::int64_t> cards;
    for (const auto& dish : dishes)
        cards.push_back(dish.cardId);
    calc.prepareCards(cards);
    std::vector<MenuLine> lines;
    std::vector<ExpandedLine> nested;
    for (const auto& dish : dishes) {
        NestingPath path;
        NestingStep step(path, dish.cardId, calc.report());
        for (const auto& line : calc.recipes().lines(dish.cardId)) {
            if (!line.isCard) {
                lines.push_back(
                    {line.itemId, RoundHalfEven(line.brutto * dish.portion / 100, 2), dish.cardId});
            } else if (line.itemExists && line.itemId != dish.cardId) {
                nested.clear();
                AppendExpandedLines(calc, path, line.itemId,
                                    RoundHalfEven(line.netto * dish.portion / 100, 2), dish.cardId,
                                    nested);
                for (const auto& n : nested)
                    lines.push_back({n.productId, n.brutto, dish.cardId});
            }
        }
    }
    return lines;
}

} // namespace

MenuCost CalcMenuCost(Calculation& calc, std::int64_t id, std::int64_t eaterTypeId, MenuScope scope,
                      std::int64_t groupId, bool withoutMarkup, std::int64_t cardId) {
    MenuCost result;
    const auto dishes = dishesInScope(calc.database(), id, eaterTypeId, scope, groupId, cardId);
    if (dishes.empty())
        return result;
    const auto lines = menuLines(calc, dishes);

    const QDate& today = calc.today();
    std::vector<std::int64_t> products;
    std::vector<std::int64_t> dishIds;
    for (const auto& line : lines) {
        products.push_back(line.productId);
        dishIds.push_back(line.dishId);
    }
    calc.loadProducts(products);
    calc.loadLastDeliveryPrices(today, products);
    const bool seasonal = calc.settings().seasonal;
    const bool markup = calc.settings().markupOn && !withoutMarkup;
    if (markup)
        calc.loadMarkups(dishIds);

    for (const auto& line : lines) {
        const ProductInfo* product = calc.product(line.productId);
        const auto perGram = product ? PlannedPricePerGram(*product, true) : std::nullopt;
        // Without seasonal losses a product that has no planned price per gram is passed
        // over; with them it still counts its last delivery, at a planned cost of 0.
        if (!perGram && !seasonal)
            continue;
        const double gross =
            seasonal ? calc.seasonalBrutto(today, line.productId, line.gross) : line.gross;
        const auto last = calc.lastDeliveryPrice(today, line.productId);
        const double lastCost = last ? *last * gross : 0.0;
        const double plannedCost = perGram ? RoundCost(*perGram * gross) : 0.0;
        if (markup) {
            const double m = calc.markupPercent(line.dishId) / 100;
            result.lastDelivery += RoundCost(lastCost + lastCost * m);
            result.planned += RoundCost(plannedCost + plannedCost * m);
        } else {
            result.lastDelivery += RoundCost(lastCost);
            result.planned += plannedCost;
        }
    }
    return result;
}

MenuCost CalcMenuCost(std::int64_t id, std::int64_t eaterTypeId, MenuScope scope,
                      std::int64_t groupId, bool withoutMarkup, std::int64_t cardId) {
    if (!core::CurrentDatabase())
        return {};
    return WithOwnCalculation([&](Calculation& calc) {
        return CalcMenuCost(calc, id, eaterTypeId, scope, groupId, withoutMarkup, cardId);
    });
}

} // namespace calc
