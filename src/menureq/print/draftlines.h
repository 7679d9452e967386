#pragma once

#include "db/database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace menureq::print {

// One line of a menu-requirement's working copy, as stored.
struct DraftLine {
    std::optional<std::int64_t> eaterType, meal, card, product;
    std::optional<double> balance, gross, grossAll, net, netAll; // ost, kol, kolv, kolN, kolNv
};

// The lines of a working copy in the order they were written, read once while nothing is
// written to the file: the editor's product list, grid and total each go through all of them
// (thousands for a large day menu) in one refresh. The latest copy read is kept, outside a
// transaction only; a caller holds the pointer while it uses the lines, which nothing else may
// keep meanwhile (a loop over "*ReadDraftLines(...)" would outlive them).
std::shared_ptr<const std::vector<DraftLine>> ReadDraftLines(db::Database& database,
                                                             std::int64_t draftId);

} // namespace menureq::print
