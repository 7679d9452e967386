#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// What the menu-requirement editor shows of a working copy's lines, each from one read of the
// lines summed in the order they were written, as the engine's sum() adds them when it groups
// them, so that every figure is the same to the last digit; names are ordered as the engine
// orders them (Russian, case ignored), names that sort alike in the order of their products.
namespace menureq {

// A product as stored: its name and its rounding rule.
struct DraftProduct {
    db::Value name;
    db::Value rule;
};
using NamedProductMap = std::unordered_map<std::int64_t, DraftProduct>;

// Those of the products that exist, by key.
NamedProductMap NamedProducts(db::Database& database, const std::vector<std::int64_t>& products);

// The names of the products, each once, in name order; of names that differ in case only, the
// one of the product made first. A missing name comes first.
std::vector<db::Value> DistinctNames(const NamedProductMap& products);

// A copy's lines summed per meal, dish, product and balance.
struct DraftLineGroup {
    std::optional<std::int64_t> meal;
    std::int64_t card = 0;
    std::int64_t product = 0;
    std::optional<double> balance;
    // kol, kolv, kolN and kolNv summed; none when every line of the group has none.
    std::optional<double> gross, grossAll, net, netAll;
};

struct DraftLineSums {
    // By meal, dish, product and balance (a missing meal or balance first); a line with no dish
    // or no product belongs to no group.
    std::vector<DraftLineGroup> groups;
    // The products of every line, each once.
    std::vector<std::int64_t> products;
};
DraftLineSums SumDraftLinesByDish(db::Database& database, std::int64_t draftId);

// What the copy draws of one product at one balance (kolv summed), with the product.
struct DraftProductDraw {
    std::int64_t product = 0;
    std::optional<double> balance;
    std::optional<double> drawn;
    DraftProduct named;
    // The balance less the draw, rounded to the rule's digits less one where the rule is above
    // 0; none where the balance or the draw is missing.
    std::optional<double> left() const;
};

// The draws per product and balance of the copy's existing products, in name order, one
// name's by product and balance (a missing balance first).
std::vector<DraftProductDraw> DraftProductDraws(db::Database& database, std::int64_t draftId);

} // namespace menureq
