#pragma once

#include "db/database.h"

#include <cstdint>
#include <optional>
#include <vector>

// A working copy's lines summed per meal, dish, product and balance, from one read of the
// lines: the figures of every dish of the editor's grid for all eaters at once. A line with no
// dish or no product belongs to no group.
namespace menureq {

struct DraftLineGroup {
    std::optional<std::int64_t> meal;
    std::int64_t card = 0;
    std::int64_t product = 0;
    std::optional<double> balance;
    // kol, kolv, kolN and kolNv summed; none when every line of the group has none.
    std::optional<double> gross, grossAll, net, netAll;
};

// The groups by meal, dish, product and balance (a missing meal or balance first). Each sum
// adds its lines in the order they were written, as the engine's sum() adds them when it
// groups them, so that a figure is the same to the last digit.
std::vector<DraftLineGroup> SumDraftLinesByDish(db::Database& database, std::int64_t draftId);

} // namespace menureq
