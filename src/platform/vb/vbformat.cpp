// Date and number formatting of the runtime semantics, under the Russian locale.
#include "vb.h"

#include <QLocale>

#include <cmath>

namespace vb {

namespace {

const QLocale& russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

// Counts how many times c repeats at position i of s.
int runLength(const QString& s, int i) {
    int n = 1;
    while (i + n < s.size() && s[i + n].toLower() == s[i].toLower())
        ++n;
    return n;
}

} // namespace

QString ShortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString LongTime(const QTime& time) {
    return time.toString(QStringLiteral("H:mm:ss"));
}

QString FormatDate(const QDateTime& moment, const QString& mask) {
    const QString named = mask.trimmed().toLower();
    if (named == QLatin1String("short date"))
        return ShortDate(moment.date());
    if (named == QLatin1String("long time"))
        return LongTime(moment.time());
    if (named == QLatin1String("short time"))
        return moment.time().toString(QStringLiteral("HH:mm"));
    if (named == QLatin1String("long date"))
        return russian().toString(moment.date(), QLocale::LongFormat);
    if (named == QLatin1String("general date"))
        return ShortDate(moment.date()) + QLatin1Char(' ') + LongTime(moment.time());

    QString out;
    bool afterHour = false;
    bool afterDay = false; // a day number has been written
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i].toLower();
        const int n = runLength(mask, i);
        if (c == QLatin1Char('d')) {
            afterDay = afterDay || n <= 2;
            if (n == 1)
                out += QString::number(moment.date().day());
            else if (n == 2)
                out += QStringLiteral("%1").arg(moment.date().day(), 2, 10, QLatin1Char('0'));
            else if (n == 3)
                out += russian().dayName(moment.date().dayOfWeek(), QLocale::ShortFormat);
            else
                out += russian().dayName(moment.date().dayOfWeek(), QLocale::LongFormat);
        } else if (c == QLatin1Char('m') && afterHour && n <= 2) {
            out += QStringLiteral("%1").arg(moment.time().minute(), n, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('m')) {
            const int month = moment.date().month();
            if (n == 1)
                out += QString::number(month);
            else if (n == 2)
                out += QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
            else if (afterDay)
                // A month after its day is written in the genitive: "05 марта 2024".
                out +=
                    russian().monthName(month, n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else if (n == 3)
                out += russian().standaloneMonthName(month, QLocale::ShortFormat);
            else {
                const QString name = russian().standaloneMonthName(month, QLocale::LongFormat);
                out += name.left(1).toUpper() + name.mid(1);
            }
        } else if (c == QLatin1Char('y')) {
            const int year = moment.date().year();
            out += n <= 2 ? QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'))
                          : QString::number(year);
        } else if (c == QLatin1Char('h')) {
            out += QStringLiteral("%1").arg(moment.time().hour(), n, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('n')) {
            out += QStringLiteral("%1").arg(moment.time().minute(), n, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('s')) {
            out += QStringLiteral("%1").arg(moment.time().second(), n, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('/')) {
            out += QString(QLatin1Char('.')).repeated(n);
        } else {
            out += mask.mid(i, n);
        }
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c != QLatin1Char(':') && c != QLatin1Char(' ') && c != QLatin1Char('m'))
            afterHour = false;
        i += n;
    }
    return out;
}

QString FormatNumber(double value, const QString& mask) {
    const QString named = mask.trimmed().toLower();
    int required = 0; // decimals always shown ("0" after the point)
    int optional = 0; // decimals shown only when not zero ("#" after the point)
    int minIntegerDigits = 1;
    bool grouping = false;
    bool percent = false;
    if (named == QLatin1String("general number") || named.isEmpty())
        return NumberToText(value);
    if (named == QLatin1String("fixed")) {
        required = 2;
    } else if (named == QLatin1String("standard")) {
        required = 2;
        grouping = true;
    } else if (named == QLatin1String("percent")) {
        required = 2;
        percent = true;
    } else {
        const int dot = static_cast<int>(mask.indexOf(QLatin1Char('.')));
        const QString intPart = dot < 0 ? mask : mask.left(dot);
        const QString fracPart = dot < 0 ? QString() : mask.mid(dot + 1);
        grouping = intPart.contains(QLatin1Char(','));
        minIntegerDigits = static_cast<int>(intPart.count(QLatin1Char('0')));
        required = static_cast<int>(fracPart.count(QLatin1Char('0')));
        optional = static_cast<int>(fracPart.count(QLatin1Char('#')));
        percent = mask.endsWith(QLatin1Char('%'));
    }
    // Format rounds halves away from zero, unlike Round.
    const double r = RoundHalfAwayFromZero(percent ? value * 100 : value, required + optional);
    const QString t = QString::number(std::fabs(r), 'f', required + optional);
    const int dotPos = static_cast<int>(t.indexOf(QLatin1Char('.')));
    QString ip = dotPos < 0 ? t : t.left(dotPos);
    QString fp = dotPos < 0 ? QString() : t.mid(dotPos + 1);
    if (ip == QLatin1String("0") && minIntegerDigits == 0)
        ip.clear();
    while (ip.size() < minIntegerDigits)
        ip.prepend(QLatin1Char('0'));
    for (int k = 0; k < optional && fp.endsWith(QLatin1Char('0')); ++k)
        fp.chop(1);
    if (grouping)
        for (int k = static_cast<int>(ip.size()) - 3; k > 0; k -= 3)
            ip.insert(k, QChar(0x00A0));
    QString result = ip;
    if (!fp.isEmpty())
        result += QLatin1Char(',') + fp;
    if (r < 0)
        result.prepend(QLatin1Char('-'));
    return percent ? result + QLatin1Char('%') : result;
}

} // namespace vb
