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

Value Value::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return fromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Value(static_cast<long long>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        return fromDate(v.toDate());
    case QMetaType::QDateTime:
        return fromDateTime(v.toDateTime());
    case QMetaType::QTime:
        return fromTime(v.toTime());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    default:
        return Value(v.toString());
    }
}

QString Value::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(std::get<std::int64_t>(m_data));
    case Type::Real:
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
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

QDateTime Value::toDateTime() const {
    if (type() != Type::Text)
        return {};
    const QString t = std::get<QString>(m_data);
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = toDate();
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QByteArray Value::toBlob() const {
    if (type() == Type::Blob)
        return std::get<QByteArray>(m_data);
    return toString().toUtf8();
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber())
        return toDouble() == other.toDouble();
    return m_data == other.m_data;
}

QVariant Value::toVariant() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QVariant(static_cast<qlonglong>(std::get<std::int64_t>(m_data)));
    case Type::Real:
        return QVariant(std::get<double>(m_data));
    case Type::Text:
        return QVariant(std::get<QString>(m_data));
    case Type::Blob:
        return QVariant(std::get<QByteArray>(m_data));
    }
    return {};
}

} // namespace db
