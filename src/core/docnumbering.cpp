#include "docnumbering.h"

#include "db/jettypes.h"

#include "dbhelpers.h"
#include "vb/clock.h"
#include "windowmodes.h"

namespace core {

namespace {

// After this many taken candidates the next one is proposed untested.
constexpr int MaxTakenCandidates = 1000;

QString TableOfMode(int mode) {
    if (mode < 0 || mode >= WindowModeCount)
        return {};
    return Describe(static_cast<WindowMode>(mode)).table;
}

// The year of today as a half-open range of ISO dates, so that a moment late on
// 31 December still counts.
db::Params YearRange() {
    const int year = vb::Clock::today().year();
    return {db::Value(QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'))),
            db::Value(QStringLiteral("%1-01-01").arg(year + 1, 4, 10, QLatin1Char('0')))};
}

QString NextNumber(const QString& table, const QString& numberField, const QString& dateField) {
    if (table.isEmpty())
        return IncrementNumberText(QString());
    const QString number = db::quoteIdentifier(numberField);
    const QString date = db::quoteIdentifier(dateField);
    const QString from =
        QStringLiteral(" FROM %1 WHERE %2>=? AND %2<?").arg(db::quoteIdentifier(table), date);
    const db::Params year = YearRange();
    QString last = LookupValue(QStringLiteral("SELECT %1 AS num, id AS id").arg(number) + from +
                                   QStringLiteral(" ORDER BY id DESC LIMIT 1"),
                               QStringLiteral("num"), year)
                       .toString()
                       .trimmed();
    if (last.isEmpty())
        last = QStringLiteral("0");
    QString candidate = IncrementNumberText(last);
    const QString takenSql =
        QStringLiteral("SELECT id AS id") + from + QStringLiteral(" AND %1=?").arg(number);
    for (int i = 0; i < MaxTakenCandidates; ++i) {
        db::Params params = year;
        params.emplace_back(candidate);
        if (LookupValue(takenSql, QStringLiteral("id"), params).toDouble() <= 0)
            return candidate;
        candidate = IncrementNumberText(candidate);
    }
    return candidate;
}

} // namespace

QString NextDocNumber(int mode) {
    // Expense lines are numbered as their documents.
    if (mode == ModeNumber(WindowMode::Expenses))
        mode = ModeNumber(WindowMode::ExpenseDocuments);
    const auto m = ModeFromNumber(mode);
    const QString dateField =
        m && !Describe(*m).dateField.isEmpty() ? Describe(*m).dateField : QStringLiteral("wdate");
    return NextNumber(TableOfMode(mode), QStringLiteral("№docum"), dateField);
}

QString NextDayMenuNumber() {
    return NextNumber(QStringLiteral("day_menu"), QStringLiteral("nom"), QStringLiteral("ddate"));
}

QString IncrementNumberText(const QString& text) {
    qsizetype digitCount = 0;
    while (digitCount < text.size() && text.at(digitCount) >= QLatin1Char('0') &&
           text.at(digitCount) <= QLatin1Char('9'))
        ++digitCount;
    QString digits = digitCount > 0 ? text.left(digitCount) : QStringLiteral("0");
    const QString tail = text.mid(digitCount);
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(QLatin1Char('1'));
    return digits + tail;
}

} // namespace core
