#include "quantities.h"

#include "core/dbhelpers.h"
#include "db/sqlfunctions.h"
#include "kitchensettings.h"
#include "nestedcardcycle.h"
#include "productinfo.h"

#include <algorithm>
#include <map>

namespace calc {

namespace {

db::Value idValue(std::int64_t id) {
    return db::Value(static_cast<long long>(id));
}

db::Database& currentDatabase() {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        throw db::Error(db::errors::NotOpen, QStringLiteral("База данных не открыта."));
    return *database;
}

void expandInto(RecipeBook& book, NestingPath& path, std::int64_t cardId, double weight,
                std::int64_t topCardId, std::vector<ExpandedLine>& out) {
    NestingStep step(path, cardId);
    const auto& lines = book.lines(cardId);
    for (const auto& line : lines) {
        if (line.isCard || !line.itemExists)
            continue;
        ExpandedLine row;
        row.lineId = line.id;
        row.productId = line.itemId;
        row.brutto = RoundHalfEven(line.brutto * weight / 100, 2);
        row.netto = RoundHalfEven(line.netto * weight / 100, 2);
        row.topCardId = topCardId;
        row.ownerCardId = cardId;
        out.push_back(row);
    }
    for (const auto& line : lines) {
        if (!line.isCard || !line.itemExists || line.itemId == cardId)
            continue;
        expandInto(book, path, line.itemId, RoundHalfEven(line.netto * weight / 100, 2), topCardId,
                   out);
    }
}

// The nested-card walk of the per-portion builders: the nested dish's weight is handed
// down as it is, without rounding.
template <class Visit>
void walkPortion(RecipeBook& book, NestingPath& path, std::int64_t cardId, double portion,
                 double total, const Visit& visitProductLine) {
    NestingStep step(path, cardId);
    const auto& lines = book.lines(cardId);
    for (const auto& line : lines)
        if (!line.isCard && line.itemExists)
            visitProductLine(line, portion, total);
    for (const auto& line : lines) {
        if (!line.isCard || !line.itemExists || line.itemId == cardId)
            continue;
        walkPortion(book, path, line.itemId, line.netto * portion / 100, line.netto * total / 100,
                    visitProductLine);
    }
}

QString dayFilter(const std::vector<std::int64_t>& dayIds, db::Params& params) {
    QStringList marks;
    for (const auto id : dayIds) {
        marks << QStringLiteral("?");
        params.push_back(idValue(id));
    }
    return QStringLiteral("pm.id_day IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

std::vector<ExpandedLine> ExpandCardLines(RecipeBook& book, std::int64_t cardId, double weight,
                                          std::int64_t topCardId) {
    std::vector<ExpandedLine> lines;
    NestingPath path;
    expandInto(book, path, cardId, weight, topCardId, lines);
    return lines;
}

std::vector<ExpandedLine> ExpandCard(RecipeBook& book, std::int64_t cardId, double weight,
                                     std::int64_t topCardId) {
    auto lines = ExpandCardLines(book, cardId, weight, topCardId);
    if (lines.empty())
        return lines;
    std::vector<std::int64_t> ids;
    for (const auto& line : lines)
        ids.push_back(line.productId);
    const auto products = ReadProductInfo(book.database(), ids);
    for (auto& line : lines) {
        const auto found = products.find(line.productId);
        if (found != products.end())
            line.ruleOkr = found->second.ruleOkr;
    }
    return lines;
}

std::vector<ProductQuantity> CardOutputProducts(std::int64_t cardId, std::int64_t eaterTypeId,
                                                double eaters) {
    db::Database& database = currentDatabase();
    const auto output = database.queryFirst(
        QStringLiteral("SELECT output1 FROM output WHERE id_card_recipe=? AND id_type_eating=?"),
        {idValue(cardId), idValue(eaterTypeId)});
    if (!output)
        return {};
    const double portion = output->at(0).toDouble();
    RecipeBook book(database);
    struct Found {
        std::int64_t productId;
        double brutto, netto, portion, total;
    };
    std::vector<Found> found;
    NestingPath path;
    walkPortion(book, path, cardId, portion, portion * eaters,
                [&](const RecipeLine& line, double p, double t) {
                    found.push_back({line.itemId, line.brutto, line.netto, p, t});
                });
    std::vector<std::int64_t> ids;
    for (const auto& f : found)
        ids.push_back(f.productId);
    const auto products = ReadProductInfo(database, ids);
    std::map<std::int64_t, ProductQuantity> sums;
    for (const auto& f : found) {
        const auto product = products.find(f.productId);
        if (product == products.end() || !product->second.unitFactor)
            continue;
        const double koef = *product->second.unitFactor;
        auto& sum = sums[f.productId];
        sum.productId = f.productId;
        sum.name = product->second.name;
        sum.ruleOkr = product->second.ruleOkr;
        sum.grossPerPortion += f.brutto * f.portion / 100;
        sum.grossTotal += f.brutto * f.total / koef / 100;
        sum.netPerPortion += f.netto * f.portion / 100;
        sum.netTotal += f.netto * f.total / koef / 100;
    }
    std::vector<ProductQuantity> result;
    for (auto& [id, sum] : sums)
        result.push_back(std::move(sum));
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return db::compareNoCase(a.name, b.name) < 0;
    });
    return result;
}

std::vector<PlanMenuProductRow> PlanMenuProducts(const std::vector<std::int64_t>& dayIds,
                                                 std::int64_t eaterTypeId, std::int64_t eaters) {
    std::vector<PlanMenuProductRow> rows;
    if (dayIds.empty())
        return rows;
    db::Database& database = currentDatabase();
    db::Params params{idValue(eaterTypeId)};
    const QString filter = dayFilter(dayIds, params);
    const auto dishes =
        database.query(QStringLiteral("SELECT pm.id_card_recipes, o.output1 FROM plan_menu AS pm "
                                      "JOIN type_eating AS t ON t.id=? AND ifnull(t.status,0)<>0 "
                                      "JOIN output AS o ON o.id_card_recipe=pm.id_card_recipes "
                                      "AND o.id_type_eating=t.id WHERE ") +
                           filter + QStringLiteral(" ORDER BY pm.id"),
                       params);
    RecipeBook book(database);
    book.preloadAll(); // many dishes: one pass over the unindexed recipe lines
    for (const auto& dish : dishes) {
        const std::int64_t dishId = dish.at(0).toInt64();
        const double portion = dish.at(1).toDouble();
        NestingPath path;
        walkPortion(book, path, dishId, portion, portion,
                    [&](const RecipeLine& line, double p, double) {
                        rows.push_back({line.itemId, line.brutto * p / 100, eaterTypeId,
                                        line.cardId, eaters, db::Value()});
                    });
    }
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
        ids.push_back(row.productId);
    const auto products = ReadProductInfo(database, ids);
    for (auto& row : rows)
        row.ruleOkr = products.at(row.productId).ruleOkr;
    return rows;
}

std::vector<DayMenuProductRow> DayMenuProducts(std::int64_t dayMenuId, std::int64_t eaterTypeId) {
    db::Database& database = currentDatabase();
    const auto dishes =
        database.query(QStringLiteral("SELECT dmp.id_card_recipe, o.output1, qe.quantity "
                                      "FROM day_menu_point AS dmp "
                                      "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id "
                                      "AND qe.id_type_eating=? AND qe.quantity>0 "
                                      "JOIN type_eating AS t ON t.id=qe.id_type_eating "
                                      "AND ifnull(t.status,0)<>0 "
                                      "JOIN output AS o ON o.id_card_recipe=dmp.id_card_recipe "
                                      "AND o.id_type_eating=t.id "
                                      "WHERE dmp.id_day_menu=? ORDER BY dmp.id, qe.id"),
                       {idValue(eaterTypeId), idValue(dayMenuId)});
    std::vector<DayMenuProductRow> rows;
    RecipeBook book(database);
    book.preloadAll(); // many dishes: one pass over the unindexed recipe lines
    for (const auto& dish : dishes) {
        const std::int64_t dishId = dish.at(0).toInt64();
        const double portion = dish.at(1).toDouble();
        const std::int64_t eaters = dish.at(2).toInt64();
        NestingPath path;
        walkPortion(
            book, path, dishId, portion, portion, [&](const RecipeLine& line, double p, double) {
                DayMenuProductRow row{line.itemId, line.brutto * p / 100, line.netto * p / 100,
                                      eaterTypeId, line.cardId,           std::nullopt,
                                      eaters};
                if (line.cardId == dishId)
                    row.dishGross = row.grossPerPortion;
                rows.push_back(row);
            });
    }
    return rows;
}

} // namespace calc
