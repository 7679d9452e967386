#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace core {

// What a reference-list kind lists: the query with its bound values, the field whose
// number becomes an entry's item data and the field that becomes its text.
struct ReferenceListQuery {
    QString sql; // empty for the fixed kinds and for the kinds that list nothing
    db::Params params;
    QString idField;
    QString textField;
};

// The catalogue of reference lists, kinds 0 to 62; nothing for any other kind. Built
// anew on every call, so that it reads the shared state (the chosen plan-menu, category,
// card, ...) of that moment. extraCondition is a piece of SQL the calling window writes
// (kind 60); the ids are passed by the caller of FillList.
std::optional<ReferenceListQuery> ReferenceListSql(int kind, std::int64_t firstId = 0,
                                                   std::int64_t secondId = 0,
                                                   const QString& extraCondition = QString());

} // namespace core
