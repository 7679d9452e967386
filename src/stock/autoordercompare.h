#pragma once

#include "db/database.h"

#include <cstdint>

// The comparison of one set-up's demand with the stock that earlier set-ups of the run left.
namespace stock {

// Compares each product of VREM_TAB_KOL once with the stock of VREM_OS in the demand's unit
// (in the storage stockStorage, or in all storages when it is 0): with the stock not yet
// exhausted when there is any, else as exhausted. A shortage is appended to VREM_TAB for the
// storage setupStorage: the whole demand when the stock was exhausted, else the part the
// stock does not cover. The remainder is booked into the first stock row of the demand's unit
// (marked exhausted after a shortage) and the unit's other rows are emptied, so that no stock
// counts twice; a product without a row of that unit gets one, marked exhausted.
void CompareDemandWithStock(db::Database& database, std::int64_t setupStorage,
                            std::int64_t stockStorage);

} // namespace stock
