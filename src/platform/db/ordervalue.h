#pragma once

#include "value.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

struct sqlite3_stmt;

namespace db {

// A value kept for sorting in memory exactly as SQLite sorts a column of the binary
// collation: null first, then numbers by value (integer or real alike), then text, then
// blobs, both by their bytes.
class OrderValue {
public:
    OrderValue() = default;
    static OrderValue of(const Value& value);
    static OrderValue ofColumn(sqlite3_stmt* statement, int column);

    // Negative, zero or positive as this value sorts before, with or after the other.
    int compare(const OrderValue& other) const;

private:
    enum class Kind : std::uint8_t { Null, Number, Text, Blob };
    void setBytes(const char* bytes, std::size_t size);
    const char* bytes() const { return m_size <= Inline ? m_inline : m_long.constData(); }

    // Dates and short texts are kept in place: no allocation for each of many rows.
    static constexpr std::size_t Inline = 16;
    Kind m_kind = Kind::Null;
    bool m_integral = false;
    std::int64_t m_integer = 0;
    double m_real = 0;
    std::size_t m_size = 0;
    char m_inline[Inline] = {};
    // Shared rather than copied: values are copied with their rows many thousands of times.
    QByteArray m_long;
};

} // namespace db
