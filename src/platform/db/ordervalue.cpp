#include "ordervalue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db {

OrderValue OrderValue::of(const Value& value) {
    OrderValue out;
    switch (value.type()) {
    case Value::Type::Null:
        break;
    case Value::Type::Integer:
        out.m_kind = Kind::Number;
        out.m_integral = true;
        out.m_integer = value.toInt64();
        out.m_real = static_cast<double>(out.m_integer);
        break;
    case Value::Type::Real:
        out.m_kind = Kind::Number;
        out.m_real = value.toDouble();
        break;
    case Value::Type::Text: {
        out.m_kind = Kind::Text;
        const QByteArray bytes = value.toString().toUtf8();
        out.setBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        break;
    }
    case Value::Type::Blob: {
        out.m_kind = Kind::Blob;
        const QByteArray bytes = value.toBlob();
        out.setBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        break;
    }
    }
    return out;
}

OrderValue OrderValue::ofColumn(sqlite3_stmt* statement, int column) {
    OrderValue out;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        out.m_kind = Kind::Number;
        out.m_integral = true;
        out.m_integer = sqlite3_column_int64(statement, column);
        out.m_real = static_cast<double>(out.m_integer);
        break;
    case SQLITE_FLOAT:
        out.m_kind = Kind::Number;
        out.m_real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        out.m_kind = Kind::Text;
        out.setBytes(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        break;
    case SQLITE_BLOB: {
        out.m_kind = Kind::Blob;
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (size > 0)
            out.setBytes(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
        break;
    }
    default:
        break;
    }
    return out;
}

void OrderValue::setBytes(const char* bytes, std::size_t size) {
    m_size = size;
    if (size <= Inline)
        std::memcpy(m_inline, bytes, size);
    else
        m_long = QByteArray(bytes, static_cast<qsizetype>(size));
}

namespace {

// An integer against a real exactly, past the 53 bits a double holds whole.
int compareIntegerToReal(std::int64_t i, double r) {
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const auto whole = static_cast<std::int64_t>(r);
    if (i != whole)
        return i < whole ? -1 : 1;
    const auto asReal = static_cast<double>(i);
    return asReal < r ? -1 : (asReal > r ? 1 : 0);
}

} // namespace

int OrderValue::compare(const OrderValue& other) const {
    if (m_kind != other.m_kind)
        return m_kind < other.m_kind ? -1 : 1;
    switch (m_kind) {
    case Kind::Null:
        return 0;
    case Kind::Number:
        if (m_integral && other.m_integral)
            return m_integer < other.m_integer ? -1 : (m_integer > other.m_integer ? 1 : 0);
        if (m_integral)
            return compareIntegerToReal(m_integer, other.m_real);
        if (other.m_integral)
            return -compareIntegerToReal(other.m_integer, m_real);
        return m_real < other.m_real ? -1 : (m_real > other.m_real ? 1 : 0);
    default: {
        // Bytes up to the shorter length, then the shorter first.
        const std::size_t common = std::min(m_size, other.m_size);
        const int order = common == 0 ? 0 : std::memcmp(bytes(), other.bytes(), common);
        if (order != 0)
            return order;
        return m_size < other.m_size ? -1 : (m_size > other.m_size ? 1 : 0);
    }
    }
}

} // namespace db
