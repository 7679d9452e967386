#include "boundset.h"

#include <algorithm>
#include <charconv>

namespace core {

namespace {

void appendJsonNumber(QByteArray& out, const db::Value& value) {
    if (value.isNull()) {
        out += "null";
    } else if (value.type() == db::Value::Type::Integer) {
        out += QByteArray::number(static_cast<qlonglong>(value.toInt64()));
    } else {
        // The shortest text that reads back as the same double.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
        out.append(buffer, result.ptr - buffer);
    }
}

} // namespace

std::vector<std::int64_t> Distinct(std::vector<std::int64_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

db::Value IdSet(const std::vector<std::int64_t>& ids) {
    QByteArray json("[");
    bool first = true;
    for (const auto id : Distinct(ids)) {
        if (!first)
            json += ',';
        first = false;
        json += QByteArray::number(static_cast<qlonglong>(id));
    }
    json += ']';
    return db::Value(QString::fromLatin1(json));
}

void JsonRows::add(std::initializer_list<db::Value> row) {
    m_json += m_count++ == 0 ? '[' : ',';
    m_json += '[';
    bool first = true;
    for (const auto& value : row) {
        if (!first)
            m_json += ',';
        first = false;
        appendJsonNumber(m_json, value);
    }
    m_json += ']';
}

db::Value JsonRows::value() const {
    return db::Value(QString::fromLatin1(m_count == 0 ? QByteArray("[]") : m_json + ']'));
}

} // namespace core
