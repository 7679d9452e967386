#pragma once

// Helpers shared by the source files of the record editor; not for other code.

#include "fieldcontrols.h"

#include "core/dbhelpers.h"
#include "db/database.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace editors::detail {

// Runs one step of a reaction: a step that fails is passed over (and logged) and the next
// one runs, as every step of the editor does.
template <class Step> void Guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        core::LogSwallowedError(QStringLiteral("frmSD1"), e);
    }
}

inline db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}

} // namespace editors::detail
