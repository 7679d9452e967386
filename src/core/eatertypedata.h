#pragma once

#include "db/database.h"

#include <cstdint>

namespace core {

// Deletes what belongs to one type of eaters in the books that keep rows per type: its
// outputs of dishes, its food norms with their points per meal and its physiological norms
// with their vitamins, as one whole. Its dish volumes are left alone.
void DeleteEaterTypeData(db::Database& database, std::int64_t eaterTypeId);

} // namespace core
