#include "quantities.h"

#include "db/sqlfunctions.h"

#include <algorithm>
#include <map>

namespace calc {

namespace {

// The nested-card walk of the per-portion builders: the nested dish's weight is handed
// down as it is, without rounding.
template <class Visit>
void walkPortion(Calculation& calc, NestingPath& path, std::int64_t cardId, double portion,
                 double total, const Visit& visitProductLine) {
    NestingStep step(path, cardId, calc.report());
    if (!step)
        return;
    const auto& lines = calc.recipes().lines(cardId);
    for (const auto& line : lines)
        if (!line.isCard && line.itemExists)
            visitProductLine(line, portion, total);
    for (const auto& line : lines) {
        if (!line.isCard || !line.itemExists || line.itemId == cardId)
            continue;
        walkPortion(calc, path, line.itemId, line.netto * portion / 100, line.netto * total / 100,
                    visitProductLine);
    }
}

// The dishes to walk, each with its portion and its eaters.
struct Dish {
    std::int64_t cardId;
    double portion;
    std::int64_t eaters;
};

std::vector<Dish> readDishes(Calculation& calc, const QString& sql, const db::Params& params) {
    std::vector<Dish> dishes;
    std::vector<std::int64_t> cards;
    for (const auto& row : calc.database().query(sql, params)) {
        dishes.push_back(
            {row.at(0).toInt64(), row.at(1).toDouble(), row.count() > 2 ? row.at(2).toInt64() : 0});
        cards.push_back(dishes.back().cardId);
    }
    calc.prepareCards(cards);
    return dishes;
}

} // namespace

void AppendExpandedLines(Calculation& calc, NestingPath& path, std::int64_t cardId, double weight,
                         std::int64_t topCardId, std::vector<ExpandedLine>& out) {
    NestingStep step(path, cardId, calc.report());
    if (!step)
        return;
    const auto& lines = calc.recipes().lines(cardId);
    for (const auto& line : lines) {
        if (line.isCard || !line.itemExists)
            continue;
        ExpandedLine row;
        row.lineId = line.id;
        row.productId = line.itemId;
        row.brutto = RoundHalfEven(line.brutto * weight / 100, 2);
        row.netto = RoundHalfEven(line.netto * weight / 100, 2);
        if (const ProductInfo* product = calc.product(line.itemId))
            row.ruleOkr = product->ruleOkr;
        row.topCardId = topCardId;
        row.ownerCardId = cardId;
        out.push_back(std::move(row));
    }
    for (const auto& line : lines) {
        if (!line.isCard || !line.itemExists || line.itemId == cardId)
            continue;
        AppendExpandedLines(calc, path, line.itemId, RoundHalfEven(line.netto * weight / 100, 2),
                            topCardId, out);
    }
}

std::vector<ExpandedLine> ExpandCard(Calculation& calc, std::int64_t cardId, double weight,
                                     std::int64_t topCardId) {
    calc.prepareCards({cardId});
    std::vector<ExpandedLine> lines;
    NestingPath path;
    AppendExpandedLines(calc, path, cardId, weight, topCardId, lines);
    return lines;
}

std::vector<ProductQuantity> CardOutputProducts(Calculation& calc, std::int64_t cardId,
                                                std::int64_t eaterTypeId, double eaters) {
    const auto portion = calc.output(cardId, eaterTypeId);
    if (!portion)
        return {};
    calc.prepareCards({cardId});
    std::map<std::int64_t, ProductQuantity> sums;
    NestingPath path;
    walkPortion(calc, path, cardId, *portion, *portion * eaters,
                [&](const RecipeLine& line, double p, double t) {
                    const ProductInfo* product = calc.product(line.itemId);
                    if (!product || !product->unitFactor)
                        return;
                    const double koef = *product->unitFactor;
                    if (koef == 0) {
                        calc.report().addZeroFactor(product->name, product->unitName);
                        return;
                    }
                    auto& sum = sums[line.itemId];
                    sum.productId = line.itemId;
                    sum.name = product->name;
                    sum.ruleOkr = product->ruleOkr;
                    sum.grossPerPortion += line.brutto * p / 100;
                    sum.grossTotal += line.brutto * t / koef / 100;
                    sum.netPerPortion += line.netto * p / 100;
                    sum.netTotal += line.netto * t / koef / 100;
                });
    std::vector<ProductQuantity> result;
    result.reserve(sums.size());
    for (auto& [id, sum] : sums)
        result.push_back(std::move(sum));
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return db::compareNoCase(a.name, b.name) < 0;
    });
    return result;
}

std::vector<ProductQuantity> CardOutputProducts(std::int64_t cardId, std::int64_t eaterTypeId,
                                                double eaters) {
    return WithOwnCalculation(
        [&](Calculation& calc) { return CardOutputProducts(calc, cardId, eaterTypeId, eaters); });
}

std::vector<PlanMenuProductRow> PlanMenuProducts(Calculation& calc,
                                                 const std::vector<std::int64_t>& dayIds,
                                                 std::int64_t eaterTypeId, std::int64_t eaters) {
    std::vector<PlanMenuProductRow> rows;
    if (dayIds.empty())
        return rows;
    const auto dishes = readDishes(
        calc,
        QStringLiteral("SELECT pm.id_card_recipes AS card, o.output1 AS grams "
                       "FROM plan_menu AS pm "
                       "JOIN type_eating AS t ON t.id=? AND ifnull(t.status,0)<>0 "
                       "JOIN output AS o ON o.id_card_recipe=pm.id_card_recipes "
                       "AND o.id_type_eating=t.id "
                       "WHERE pm.id_day IN (SELECT value FROM json_each(?)) ORDER BY pm.id"),
        {db::Value(eaterTypeId), core::IdSet(dayIds)});
    for (const auto& dish : dishes) {
        NestingPath path;
        walkPortion(calc, path, dish.cardId, dish.portion, dish.portion,
                    [&](const RecipeLine& line, double p, double) {
                        const ProductInfo* product = calc.product(line.itemId);
                        const bool own = line.cardId == dish.cardId;
                        rows.push_back({line.itemId, line.brutto * p / 100, eaterTypeId,
                                        line.cardId, eaters,
                                        product && own ? product->ruleOkr : db::Value()});
                    });
    }
    return rows;
}

std::vector<PlanMenuProductRow> PlanMenuProducts(const std::vector<std::int64_t>& dayIds,
                                                 std::int64_t eaterTypeId, std::int64_t eaters) {
    return WithOwnCalculation(
        [&](Calculation& calc) { return PlanMenuProducts(calc, dayIds, eaterTypeId, eaters); });
}

std::vector<DayMenuProductRow> DayMenuProducts(Calculation& calc, std::int64_t dayMenuId,
                                               std::int64_t eaterTypeId) {
    // The "+" keeps the type of eaters off its indexes: taken first, they meet every count
    // and output of the type (seconds on a file of ten years); the day menu's lines are few.
    const auto dishes =
        readDishes(calc,
                   QStringLiteral("SELECT dmp.id_card_recipe AS card, o.output1 AS grams, "
                                  "qe.quantity AS eaters FROM day_menu_point AS dmp "
                                  "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
                                  "AND +qe.id_type_eating=? AND qe.quantity>0 "
                                  "JOIN type_eating AS t ON t.id=qe.id_type_eating "
                                  "AND ifnull(t.status,0)<>0 "
                                  "JOIN output AS o ON o.id_card_recipe=dmp.id_card_recipe "
                                  "AND +o.id_type_eating=t.id "
                                  "WHERE dmp.id_day_menu=? ORDER BY dmp.id, qe.id"),
                   {db::Value(eaterTypeId), db::Value(dayMenuId)});
    std::vector<DayMenuProductRow> rows;
    for (const auto& dish : dishes) {
        NestingPath path;
        walkPortion(calc, path, dish.cardId, dish.portion, dish.portion,
                    [&](const RecipeLine& line, double p, double) {
                        DayMenuProductRow row{
                            line.itemId, line.brutto * p / 100, line.netto * p / 100, eaterTypeId,
                            line.cardId, std::nullopt,          dish.eaters};
                        if (line.cardId == dish.cardId)
                            row.dishGross = row.grossPerPortion;
                        rows.push_back(row);
                    });
    }
    return rows;
}

std::vector<DayMenuProductRow> DayMenuProducts(std::int64_t dayMenuId, std::int64_t eaterTypeId) {
    return WithOwnCalculation(
        [&](Calculation& calc) { return DayMenuProducts(calc, dayMenuId, eaterTypeId); });
}

} // namespace calc
