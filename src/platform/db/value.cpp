#include "value.h"

#include "vb/vb.h"

namespace db {

Value Value::fromDate(const QDate& d) {
    return d.isValid() ? Value(d.toString(Qt::ISODate)) : Value();
}

Value Value::fromDateTime(const QDateTime& dt) {
    return dt.isValid() ? Value(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : Value();
}

Value Value::fromTime(const QTime& t) {
    return t.isValid() ? Value(t.toString(QStringLiteral("HH:mm:ss"))) : Value();
}

QString Value::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(std::get<std::int64_t>(m_data));
    case Type::Real:
        // A fixed point as the separator keeps the text independent of the user's locale.
        return vb::NumberToText(std::get<double>(m_data), QLatin1Char('.'));
    case Type::Text:
        return std::get<QString>(m_data);
    case Type::Blob:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    }
    return {};
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(m_data));
    case Type::Real:
        return std::get<double>(m_data);
    case Type::Text:
        return vb::Val(std::get<QString>(m_data));
    default:
        return 0.0;
    }
}

std::int64_t Value::toInt64() const {
    if (type() == Type::Integer)
        return std::get<std::int64_t>(m_data);
    // Reals and text are rounded to zero places by vb::Round rather than cut off by the cast.
    return static_cast<std::int64_t>(vb::Round(toDouble(), 0));
}

bool Value::toBool() const {
    if (type() == Type::Text) {
        const QString t = std::get<QString>(m_data).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t == QStringLiteral("Истина"))
            return true;
    }
    return toDouble() != 0.0;
}

QDate Value::toDate() const {
    if (type() != Type::Text)
        return {};
    const QString t = std::get<QString>(m_data);
    // Only the first ten characters are read, so a date-time text still yields its date part;
    // dd.MM.yyyy text is tried when ISO fails.
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

QByteArray Value::toBlob() const {
    if (type() == Type::Blob)
        return std::get<QByteArray>(m_data);
    return toString().toUtf8();
}

bool Value::operator==(const Value& other) const {
    // Integer and real compare numerically, so Value(2) equals Value(2.0); any other pair must
    // match in both kind and content.
    if (isNumber() && other.isNumber())
        return toDouble() == other.toDouble();
    return m_data == other.m_data;
}

} // namespace db
