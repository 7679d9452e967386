#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <variant>

namespace db {

// One field value as the database hands it over: null, integer, real, text or blob.
// Null is never the same as "" or 0; the conversions below say what null and text become.
class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(long v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(long long v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : m_data(static_cast<std::int64_t>(v)) {}
    Value(double v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : m_data(v) {}
    // Booleans are stored as -1 (true) and 0 (false), Jet's truth values.
    static Value fromBool(bool b) { return Value(b ? -1 : 0); }
    // Dates travel as ISO text so that they compare and sort as text.
    static Value fromDate(const QDate& d);
    static Value fromDateTime(const QDateTime& dt);
    static Value fromTime(const QTime& t);

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Real; }
    bool isText() const { return type() == Type::Text; }

    // The value as text: "" for null, numbers with a decimal point (a comma for people is
    // left to callers who format for them).
    QString toString() const;
    // Number the way callers read "0" & value: null and "" give 0, text is read by Val.
    double toDouble() const;
    std::int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    // Any non-zero number is true; text is read as a number or as "True"/"False".
    bool toBool() const;
    QDate toDate() const;
    QByteArray toBlob() const;

    // Numbers compare by value whether stored as integer or real (0 equals 0.0).
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> m_data;
};

} // namespace db
