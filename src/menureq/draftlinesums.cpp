/*
 * Reads a working copy's lines once through print::ReadDraftLines and sums them in read order,
 * either per meal, dish, product and balance or per product and balance. It also looks up the
 * names and rounding rules of the products met. Sums go through Add, so a group whose lines carry
 * no value stays empty rather than becoming 0. NamedProducts keeps its last answer in a
 * function-level cache shared by every caller. NameOrder turns names into text once, so the sorts
 * in DistinctNames and DraftProductDraws compare indexes without rereading the values.
 */
#include "draftlinesums.h"

#include "core/boundset.h"
#include "db/sqlfunctions.h"
#include "menureq/print/draftlines.h"
#include "vb/vb.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_set>

namespace menureq {

namespace {

// A sum as the engine's: nothing until a value comes, each value added in turn.
void Add(std::optional<double>& sum, const std::optional<double>& value) {
    // Example: a sum starts empty; adding none leaves it empty, and adding 2, then none, then 3
    // gives 5.
    if (value)
        sum = sum.value_or(0.0) + *value;
}

// Names as the engine orders them, each turned into text once: a missing one first.
class NameOrder {
public:
    // The names are read into text here and no pointer is kept, so compare works only on indexes
    // into this list.
    explicit NameOrder(const std::vector<const db::Value*>& names) {
        m_texts.reserve(names.size());
        for (const db::Value* name : names)
            m_texts.push_back(name->isNull() ? std::nullopt : std::optional(name->toString()));
    }
    int compare(std::size_t a, std::size_t b) const {
        const auto& x = m_texts[a];
        const auto& y = m_texts[b];
        // A missing name sorts before any text and equal to another missing one; two texts go to
        // db::compareNoCase.
        if (!x || !y)
            return !x ? (!y ? 0 : -1) : 1;
        return db::compareNoCase(*x, *y);
    }

private:
    std::vector<std::optional<QString>> m_texts;
};

} // namespace

NamedProductMap NamedProducts(db::Database& database, const std::vector<std::int64_t>& products) {
    NamedProductMap out;
    if (products.empty())
        return out;
    // The product list and the grid of one refresh ask for the products of the same lines: the
    // latest answer is kept while nothing is written, outside a transaction only (one rolled
    // back would undo a write without changing the stamp).
    struct Asked {
        db::Database::DataStamp stamp;
        std::vector<std::int64_t> products;
        NamedProductMap named;
    };
    // Shared by every call; a hit needs both the same stamp and the same sorted, duplicate-free
    // key list, so the same keys asked in another order or with repeats still hit.
    static Asked last;
    std::vector<std::int64_t> asked = products;
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    if (last.stamp == database.dataStamp() && last.products == asked)
        return last.named;
    database.forEachRow(QStringLiteral("SELECT p.id AS id, p.pname AS pname, p.rule_okr AS "
                                       "rule_okr FROM json_each(?) AS j JOIN products AS p ON "
                                       "p.id=j.value"),
                        {core::IdSet(products)}, [&out](const db::Row& row) {
                            // A key listed twice joins twice but writes the same entry, so repeats
                            // in products do no harm.
                            out[row.at(0).toInt64()] = {row.at(1), row.at(2)};
                        });
    if (!database.inTransaction())
        last = {database.dataStamp(), std::move(asked), out};
    return out;
}

std::vector<db::Value> DistinctNames(const NamedProductMap& products) {
    std::vector<std::int64_t> ids;
    std::vector<const db::Value*> names;
    for (const auto& [id, product] : products) {
        ids.push_back(id);
        names.push_back(&product.name);
    }
    const NameOrder order(names);
    std::vector<std::size_t> at(ids.size());
    std::iota(at.begin(), at.end(), std::size_t{0});
    // Ties in name go by product key, so of names that compareNoCase finds equal the lowest key's
    // is kept; e.g. key 7 "Milk" and key 3 "MILK" keep "MILK".
    std::sort(at.begin(), at.end(), [&](std::size_t a, std::size_t b) {
        if (const int c = order.compare(a, b); c != 0)
            return c < 0;
        return ids[a] < ids[b];
    });
    std::vector<db::Value> out;
    for (std::size_t k = 0; k < at.size(); ++k)
        if (k == 0 || order.compare(at[k - 1], at[k]) != 0)
            out.push_back(*names[at[k]]);
    return out;
}

std::optional<double> DraftProductDraw::left() const {
    // Example: balance 10, drawn 3.456 and rule 3 give vb::Round(6.544, 2); a rule of 0 or below,
    // or none, leaves 6.544 unrounded.
    if (!balance || !drawn)
        return std::nullopt;
    const double difference = *balance - *drawn;
    if (named.rule.isNull() || named.rule.toDouble() <= 0)
        return difference;
    return vb::Round(difference, static_cast<int>(named.rule.toDouble() - 1));
}

std::vector<DraftProductDraw> DraftProductDraws(db::Database& database, std::int64_t draftId) {
    // Keyed by product and balance, so a product met at two balances gets two draws; std::optional
    // orders a missing balance before any value.
    std::map<std::pair<std::int64_t, std::optional<double>>, DraftProductDraw> draws;
    std::vector<std::int64_t> products;
    const auto copyLines = print::ReadDraftLines(database, draftId);
    for (const print::DraftLine& line : *copyLines) {
        if (!line.product)
            continue;
        const auto [at, added] = draws.try_emplace({*line.product, line.balance});
        DraftProductDraw& draw = at->second;
        if (added) {
            draw.product = *line.product;
            draw.balance = line.balance;
            // A product is listed once per balance it has; NamedProducts removes the repeats for
            // its cache check.
            products.push_back(draw.product);
        }
        Add(draw.drawn, line.grossAll);
    }
    const NamedProductMap named = NamedProducts(database, products);
    std::vector<DraftProductDraw> out;
    out.reserve(draws.size());
    // Draws of products that have no row in products are dropped here.
    for (auto& [key, draw] : draws)
        if (const auto product = named.find(draw.product); product != named.end()) {
            draw.named = product->second;
            out.push_back(std::move(draw));
        }
    std::vector<const db::Value*> names;
    for (const DraftProductDraw& draw : out)
        names.push_back(&draw.named.name);
    const NameOrder order(names);
    std::vector<std::size_t> at(out.size());
    std::iota(at.begin(), at.end(), std::size_t{0});
    // Stable, so draws whose names compare equal keep the map's order by product and balance.
    std::stable_sort(at.begin(), at.end(),
                     [&](std::size_t a, std::size_t b) { return order.compare(a, b) < 0; });
    std::vector<DraftProductDraw> sorted;
    sorted.reserve(out.size());
    for (const std::size_t k : at)
        sorted.push_back(std::move(out[k]));
    return sorted;
}

DraftLineSums SumDraftLinesByDish(db::Database& database, std::int64_t draftId) {
    using Key =
        std::tuple<std::optional<std::int64_t>, std::int64_t, std::int64_t, std::optional<double>>;
    std::map<Key, DraftLineGroup> groups;
    DraftLineSums out;
    std::unordered_set<std::int64_t> seen;
    const auto copyLines = print::ReadDraftLines(database, draftId);
    for (const print::DraftLine& line : *copyLines) {
        if (!line.product)
            continue;
        // The product is recorded before the dish check, so a line without a dish still counts in
        // products.
        if (seen.insert(*line.product).second)
            out.products.push_back(*line.product);
        if (!line.card)
            continue;
        // A tuple of optionals orders a missing meal or balance first, which gives the groups
        // their order.
        const auto [at, added] =
            groups.try_emplace({line.meal, *line.card, *line.product, line.balance});
        DraftLineGroup& g = at->second;
        if (added) {
            g.meal = line.meal;
            g.card = *line.card;
            g.product = *line.product;
            g.balance = line.balance;
        }
        Add(g.gross, line.gross);
        Add(g.grossAll, line.grossAll);
        Add(g.net, line.net);
        Add(g.netAll, line.netAll);
    }
    out.groups.reserve(groups.size());
    for (auto& [key, group] : groups)
        out.groups.push_back(std::move(group));
    return out;
}

} // namespace menureq
