/*
 * Converts between stored database values and the texts the record editor's fields show, and reads
 * settings, dates, times and sell-by dates for it. Queries that fail give an empty row set instead
 * of an exception, so callers treat them as no rows.
 */
#include "editorvalues.h"

#include "core/dbhelpers.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QDateTime>

#include <cmath>

namespace editors {

db::RowSet QueryRows(const QString& sql, const db::Params& params) {
    db::Database* database = core::CurrentDatabase();
    // With no open database there is nothing to query.
    if (!database)
        return {};
    try {
        return database->query(sql, params);
    } catch (const std::exception&) {
        return {};
    }
}

QString FieldText(const db::Value& value) {
    if (value.type() == db::Value::Type::Real)
        return vb::NumberToText(value.toDouble());
    return value.toString();
}

double NumericValue(const QString& text) {
    // Example: "1,5" becomes "1.5" and reads 1.5.
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return vb::Val(t);
}

std::optional<std::int64_t> WholeNumberAfterZero(const db::Value& value) {
    // Example: "12" reads "012", which is 12; "-3" reads "0-3", which is no number. The bound
    // keeps the cast inside the 64-bit range.
    const auto number = vb::CDbl(QStringLiteral("0") + FieldText(value));
    if (!number || !std::isfinite(*number) || std::fabs(*number) > 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(vb::Round(*number, 0));
}

int RoundingDigits() {
    const auto digits = vb::CDbl(settings::GetSetting(
        settings::SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3")));
    // An unreadable value or one outside 0..15 falls back to 3; 2.6 rounds to 3.
    if (!digits || *digits < 0 || *digits > 15)
        return 3;
    return static_cast<int>(vb::Round(*digits, 0));
}

std::optional<QDate> StoredDate(const db::Value& value) {
    const QDate d = value.toDate();
    if (d.isValid())
        return d;
    return std::nullopt;
}

std::optional<QTime> StoredTime(const db::Value& value) {
    if (!value.isText())
        return std::nullopt;
    const QString t = value.toString().trimmed();
    // A moment keeps its time after the date; a time of day stands alone.
    const QString part = t.size() > 10 && t.at(10) == QLatin1Char(' ') ? t.mid(11) : t;
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(part, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString DateTag(const QDate& date) {
    return vb::ShortDate(date);
}

QString TimeTag(const QTime& time) {
    return vb::LongTime(time);
}

std::optional<QDate> ExpiryDate(const QDate& made, const db::Value& shelfLife,
                                const db::Value& unit) {
    if (!made.isValid() || shelfLife.isNull() || shelfLife.toString().isEmpty())
        return std::nullopt;
    const double n = NumericValue(FieldText(shelfLife));
    // The cast truncates toward zero, so 2.9 days add 2.
    const auto whole = static_cast<int>(n);
    // Only hours keep the fraction: 30 hours from the start of the day land on the next day.
    switch (static_cast<int>(unit.toDouble())) {
    case 1:
        return made.startOfDay().addSecs(static_cast<qint64>(n * 3600)).date();
    case 2:
        return made.addDays(whole);
    case 3:
        return made.addDays(7LL * whole);
    case 4:
        return made.addMonths(whole);
    case 5:
        return made.addYears(whole);
    default:
        return std::nullopt;
    }
}

} // namespace editors
