/*
 * Turns the product uses of a plan-menu into two lists: the distinct products sorted by name, and,
 * for one chosen product, the planned dishes that use it day by day. Names sort with a
 * case-insensitive Russian collator. Card texts come from card_recipes and day names from days,
 * each id queried once per call. ProductIdOfRow reads the id back from the last cell of a product
 * row, and MarkChosenProduct uses it to highlight the chosen product.
 */
#include "productdishes.h"

#include <QCollator>

#include <algorithm>
#include <map>
#include <set>

namespace planmenu::analysis {

namespace {

// The collator is built once and shared by all calls; the result is negative, zero or positive
// like compare.
int compareNames(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}

struct CardText {
    QString name;
    QString reference; // "number/numRec name"
};

// An unknown card gives empty texts. The reference joins the number, "/numRec" when numRec is not
// blank, and the name, then passes through OneLine: number 12, numRec 3 and name Soup give "12/3
// Soup".
CardText cardText(db::Database& database, std::int64_t cardId) {
    const auto row = database.queryFirst(
        QStringLiteral("SELECT cname AS cname, number AS number, numRec AS numrec "
                       "FROM card_recipes WHERE id=?"),
        {IdValue(cardId)});
    if (!row)
        return {};
    QString number = row->at(1).toString();
    const QString numRec = row->at(2).toString();
    if (!numRec.isEmpty())
        number += QLatin1Char('/') + numRec;
    return {row->at(0).toString(), OneLine(number + QLatin1Char(' ') + row->at(0).toString())};
}

} // namespace

AnalysisRows PlanProductRows(const std::vector<PlanProductUse>& uses) {
    // Keeps the first use of each (name, id) pair; two ids sharing a name stay separate rows.
    std::map<std::pair<QString, std::int64_t>, bool> seen;
    std::vector<std::pair<QString, std::int64_t>> products;
    for (const PlanProductUse& u : uses)
        if (!seen[{u.productName, u.productId}]) {
            seen[{u.productName, u.productId}] = true;
            products.push_back({u.productName, u.productId});
        }
    // Sorts by collated name, ties by id.
    std::stable_sort(products.begin(), products.end(), [](const auto& x, const auto& y) {
        const int c = compareNames(x.first, y.first);
        return c != 0 ? c < 0 : x.second < y.second;
    });
    AnalysisRows rows;
    for (const auto& [name, id] : products) {
        AnalysisRow r;
        r.set(0, QString());
        r.set(1, OneLine(name));
        // The id must stay the last cell, because ProductIdOfRow reads it from there.
        r.set(2, QString::number(id));
        rows.push_back(r);
    }
    return rows;
}

std::int64_t ProductIdOfRow(const AnalysisRow& row) {
    // A row without cells, or whose last cell is not a number, gives 0.
    return row.cells.empty() ? 0 : row.cells.back().text.toLongLong();
}

void MarkChosenProduct(AnalysisRows& products, std::int64_t productId) {
    // An id of 0 or less leaves every row's painting as it was.
    if (productId <= 0)
        return;
    for (AnalysisRow& r : products) {
        const bool chosen = ProductIdOfRow(r) == productId;
        // Paints from cell 1 to the last: red and bold for the chosen row, default colour and
        // plain for the others, so an earlier choice is cleared.
        r.paint(1, static_cast<int>(r.cells.size()) - 1, chosen ? RedColour() : QColor(), chosen);
    }
}

AnalysisRows ProductDishRows(db::Database& database, const std::vector<PlanProductUse>& uses,
                             std::int64_t productId) {
    struct Use {
        std::int64_t dayId;
        QString dayName;
        CardText card;
        const PlanProductUse* use;
    };
    std::map<std::int64_t, CardText> cards;
    std::map<std::int64_t, QString> dayNames;
    // Caches each card's texts; std::map keeps references to its values valid across later
    // inserts, so the returned reference stays usable.
    const auto card = [&](std::int64_t id) -> const CardText& {
        auto found = cards.find(id);
        if (found == cards.end())
            found = cards.emplace(id, cardText(database, id)).first;
        return found->second;
    };
    std::vector<Use> list;
    for (const PlanProductUse& u : uses) {
        if (u.productId != productId)
            continue;
        auto day = dayNames.find(u.dayId);
        if (day == dayNames.end())
            day = dayNames
                      .emplace(u.dayId,
                               database
                                   .scalar(QStringLiteral("SELECT dname AS d FROM days WHERE id=?"),
                                           {IdValue(u.dayId)})
                                   .toString())
                      .first;
        // Stores a pointer into uses, which outlives this function's list.
        list.push_back({u.dayId, day->second, card(u.cardId), &u});
    }
    // Orders by day id, then by the collated name of the card holding the product; the stable sort
    // keeps input order among equals.
    std::stable_sort(list.begin(), list.end(), [](const Use& x, const Use& y) {
        if (x.dayId != y.dayId)
            return x.dayId < y.dayId;
        return compareNames(x.card.name, y.card.name) < 0;
    });
    AnalysisRows rows;
    const auto orBlank = [](const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; };
    for (const Use& u : list) {
        AnalysisRow r;
        r.set(0, QString());
        r.set(1, orBlank(OneLine(u.dayName)));
        // Used through a nested card: cell 2 shows the planned dish nestedVia and cell 3 the
        // nested card. Used directly: cell 2 shows the card and cell 3 " ".
        if (u.use->nestedVia > 0) {
            r.set(2, card(u.use->nestedVia).reference);
            r.set(3, u.card.reference);
        } else {
            r.set(2, u.card.reference);
            r.set(3, QStringLiteral(" "));
        }
        // Cells 4 to 6 hold the day id, the planned dish id (0 when direct) and the id of the card
        // holding the product.
        r.set(4, QString::number(u.dayId));
        r.set(5, QString::number(u.use->nestedVia));
        r.set(6, QString::number(u.use->cardId));
        rows.push_back(r);
    }
    return rows;
}

} // namespace planmenu::analysis
