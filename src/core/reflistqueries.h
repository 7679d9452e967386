#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// A narrowing of a reference list that a window adds (kind 60): tests of the list's own
// columns with bound values, so that no value ever becomes part of the statement's text.
class ListCondition {
public:
    ListCondition() = default;
    // "AND column=?".
    static ListCondition equals(const QString& column, const db::Value& value);
    // "AND (column=? OR column=? ...)"; no condition for no values.
    static ListCondition anyOf(const QString& column, const std::vector<db::Value>& values);

    bool isEmpty() const { return m_sql.isEmpty(); }
    const QString& sql() const { return m_sql; }
    const db::Params& params() const { return m_params; }

private:
    QString m_sql;
    db::Params m_params;
};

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
// card, ...) of that moment. extraCondition narrows kind 60; the ids are passed by the
// caller of FillList.
std::optional<ReferenceListQuery> ReferenceListSql(int kind, std::int64_t firstId = 0,
                                                   std::int64_t secondId = 0,
                                                   const ListCondition& extraCondition = {});

// The season a type of menu is planned for, as its name carries it: "" for none (0),
// " (осенне-зимний)" for 1 … " (зимне-весенний)" for 7, " (летне-осенний)" for any other.
QString MenuSeasonSuffix(int season);

} // namespace core
