#pragma once

#include "db/database.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace core {

// Sets and tables handed to a statement as one bound value: a JSON array that the
// statement unpacks with json_each. A statement so never binds one value per id or row,
// whatever the size of the set (the engine limits the number of bound values).

// The ids, each once, for "x IN (SELECT value FROM json_each(?))".
db::Value IdSet(const std::vector<std::int64_t>& ids);

// Rows of numbers (or nulls) for "SELECT value->>0, value->>1, ... FROM json_each(?)".
class JsonRows {
public:
    void add(std::initializer_list<db::Value> row);
    bool isEmpty() const { return m_count == 0; }
    db::Value value() const;

private:
    QByteArray m_json;
    int m_count = 0;
};

// The distinct ids of a list, in ascending order.
std::vector<std::int64_t> Distinct(std::vector<std::int64_t> ids);

} // namespace core
