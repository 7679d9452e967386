#pragma once

#include "core/dbhelpers.h"
#include "db/value.h"

#include <cstdint>

namespace menureq {

// A key as a bound value.
inline db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

// The open database, for the windows.
inline db::Database& Db() {
    return *core::CurrentDatabase();
}

} // namespace menureq
