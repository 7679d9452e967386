/*
 * Turns texts read from a package into values for the database's columns. The small readers
 * (LeadingNumber, DecimalText, TruthValue and the local time and date readers) feed ConvertText,
 * which picks one by the column's type and hands numbers to NumberFor for rounding. ColumnCatalog
 * caches each table's declared columns under its lower-cased name, so ConvertText's callers get a
 * ColumnInfo without rereading the schema. IsRowRefusal sorts failed writes into refused rows and
 * other failures.
 */
#include "fieldvalues.h"

#include "vb/vb.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace exchange {

double LeadingNumber(const QString& text) {
    return vb::Val(text);
}

double DecimalText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(t);
}

bool NotFiniteNumber(const QString& text) {
    static const QStringList words = {QStringLiteral("nan"), QStringLiteral("inf"),
                                      QStringLiteral("infinity")};
    static const QStringList errors = {QStringLiteral("#null!"),  QStringLiteral("#div/0!"),
                                       QStringLiteral("#value!"), QStringLiteral("#ref!"),
                                       QStringLiteral("#name?"),  QStringLiteral("#num!"),
                                       QStringLiteral("#n/a"),    QStringLiteral("#getting_data")};
    // Errors are matched on the trimmed, lower-cased text before any sign is stripped, so "-#N/A"
    // is not one of them.
    QString t = text.trimmed().toLower();
    if (errors.contains(t))
        return true;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    // Only one leading sign is dropped: "-Inf" becomes "inf" and is caught by the word list, while
    // anything else falls to the numeric test on the original text, e.g. "1,5" reads as 1.5 and is
    // finite.
    return words.contains(t) || !std::isfinite(DecimalText(text));
}

bool FlagText(const QString& text) {
    return text.toLower() == QLatin1String("true");
}

std::optional<bool> TruthValue(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QStringLiteral("истина") || t == QStringLiteral("да"))
        return true;
    if (t == QLatin1String("false") || t == QStringLiteral("ложь") || t == QStringLiteral("нет"))
        return false;
    // Any other text is tried as a number, so "-1" and "2" are true, "0" is false, and text that
    // is no number gives nothing.
    if (const auto n = vb::CDbl(t))
        return *n != 0;
    return std::nullopt;
}

namespace {

bool isWholeNumberType(db::JetType t) {
    return t == db::JetType::Long || t == db::JetType::Integer || t == db::JetType::Byte;
}

std::optional<QTime> readTime(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    // With AM/PM the hour must be 1 to 12: "12:30 AM" becomes 0:30, "7:05 pm" becomes 19:05, and
    // "13:00 PM" is refused; without it, "25:00" fails only at the QTime check below.
    if (!half.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (half == QLatin1String("AM") && h == 12)
            h = 0;
        else if (half == QLatin1String("PM") && h != 12)
            h += 12;
    }
    const QTime t(h, mi, s);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDate> readDate(const QString& text) {
    // Formats are tried in order and the first valid date wins; the padded forms come before the
    // loose "d.M" ones.
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// A date, a time of day, or both, as ISO text; nothing for any other text.
std::optional<QString> isoMoment(const QString& raw) {
    const QString text = raw.trimmed();
    // A lone time is tried first, then a lone date, then a date and a time split at the first
    // space or "T"; split must be above 0, so a text starting with a separator is never split.
    if (const auto t = readTime(text))
        return t->toString(QStringLiteral("HH:mm:ss"));
    if (const auto d = readDate(text))
        return d->toString(Qt::ISODate);
    const int split = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    if (split > 0) {
        const auto d = readDate(text.left(split));
        const auto t = readTime(text.mid(split + 1).trimmed());
        if (d && t)
            return d->toString(Qt::ISODate) + QLatin1Char(' ') +
                   t->toString(QStringLiteral("HH:mm:ss"));
    }
    return std::nullopt;
}

} // namespace

db::Value NumberFor(const db::ColumnInfo& column, double number) {
    if (isWholeNumberType(column.type))
        return db::Value(static_cast<long long>(vb::Round(number)));
    if (column.type == db::JetType::Currency)
        return db::Value(vb::Round(number, 4));
    return db::Value(number);
}

std::optional<db::Value> ConvertText(const db::ColumnInfo& column, const QString& text) {
    switch (column.type) {
    case db::JetType::Text:
    case db::JetType::Memo:
        return db::Value(text);
    case db::JetType::Boolean:
        if (const auto b = TruthValue(text))
            return db::Value::fromBool(*b);
        return std::nullopt;
    case db::JetType::Date:
        if (const auto iso = isoMoment(text))
            return db::Value(*iso);
        return std::nullopt;
    case db::JetType::Long:
    case db::JetType::Integer:
    case db::JetType::Byte:
    case db::JetType::Single:
    case db::JetType::Double:
    case db::JetType::Currency: {
        // Parsed with vb::CDbl; no number, or a NaN or an infinity, leaves the field unconverted.
        const auto n = vb::CDbl(text);
        if (!n || !std::isfinite(*n))
            return std::nullopt;
        // A whole-number column takes what fits; the rest does not convert.
        if (isWholeNumberType(column.type) && std::fabs(*n) > 2147483647.0)
            return std::nullopt;
        return NumberFor(column, *n);
    }
    default:
        return std::nullopt;
    }
}

const db::ColumnInfo* ColumnCatalog::find(const QString& table, const QString& column) {
    const QString key = table.toLower();
    // The first lookup of a table reads its columns and caches them even when none come back, so a
    // table without columns is not read again during the same import.
    auto it = m_tables.find(key);
    if (it == m_tables.end())
        it = m_tables.insert(key, db::tableColumns(m_db, table));
    for (const db::ColumnInfo& c : *it)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool IsRowRefusal(const db::Error& error) {
    // The layer's own refusals of a value: too long for its field, no number for a number.
    if (error.number() == db::errors::FieldTooLong || error.number() == vb::errors::TypeMismatch)
        return true;
    // The engine's: a value too big, a constraint, a value of the wrong type.
    const int primary = error.engineCode() & 0xff;
    return primary == 18 || primary == 19 || primary == 20;
}

} // namespace exchange
