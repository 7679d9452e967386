/*
 * Turns a cell's number and its format code into the text a sheet shows. FormatCellNumber splits
 * the code with Sections, picks the section for the value's sign and hands it to General, DateText
 * or NumberText. DateText and NumberText share Literal to copy quoted texts and escapes and to
 * skip fills and bracketed parts. The decimal point becomes a comma through DecimalComma or by
 * hand, and no helper keeps state between calls.
 */
#include "office/numberformat.h"

#include "office/cellstyle.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace office {

namespace {

// Inserted before each group of three whole digits when the code asks for grouping.
const QChar kGroupSeparator(0x00A0);

// The code's sections, split at the semicolons outside quotes and escapes.
QStringList Sections(const QString& code) {
    // Quoted characters and escape pairs stay in the section with their quotes and backslash, so
    // Literal can read them later. A code with no semicolon gives one section, and a trailing
    // semicolon gives an empty last one.
    QStringList out;
    QString current;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' && i + 1 < code.size()) {
            current += c;
            current += code[++i];
            continue;
        } else if (c == u';') {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

QString DecimalComma(QString text) {
    text.replace(u'.', u',');
    return text;
}

// "General": the number in eleven characters at most, never with a trailing zero.
QString General(double value) {
    if (value == 0)
        return QStringLiteral("0");
    const double size = std::fabs(value);
    // Numbers too large or too small for eleven characters in fixed form get exponent form with
    // five decimals.
    if (size >= 1e11 || size < 1e-9)
        return DecimalComma(QString::number(value, 'E', 5));
    // Eleven characters at most, the sign and the decimal comma included.
    const int whole =
        (size >= 1 ? static_cast<int>(std::floor(std::log10(size))) + 1 : 1) + (value < 0 ? 1 : 0);
    // The decimals fill what the whole digits and the sign leave of ten. For 123.456789012, whole
    // is 3, so 7 decimals give "123.4567890", which is trimmed to "123,456789". For -5.5, whole is
    // 2, and it prints "-5,5".
    QString text = QString::number(value, 'f', std::max(0, 10 - whole));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return DecimalComma(text);
}

// Reads one literal of a code at i (a quoted text, an escaped character, the blank that "_x"
// leaves, a fill "*x" that adds nothing, a bracketed colour or condition that shows nothing);
// false when the character at i is no literal of these kinds.
bool Literal(const QString& code, int& i, QString& out) {
    // An unclosed quote or bracket uses up the rest of the code. An escape or fill at the last
    // character steps past the end, which ends the callers' loops.
    const QChar c = code[i];
    if (c == u'"') {
        const int end = code.indexOf(u'"', i + 1);
        out += code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
        i = end < 0 ? code.size() : end + 1;
        return true;
    }
    if (c == u'\\' || c == u'_') {
        if (i + 1 < code.size())
            out += code[i + 1]; // "_)" leaves a gap as wide as ")"
        i += 2;
        return true;
    }
    if (c == u'*') {
        i += 2;
        return true;
    }
    if (c == u'[') {
        const int end = code.indexOf(u']', i);
        i = end < 0 ? code.size() : end + 1;
        return true;
    }
    return false;
}

QString Pad(int number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

QString DateText(double serial, const QString& code) {
    const double days = std::floor(serial);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Rounding to the second can reach 86400 just before midnight, and the modulo wraps it to
    // 00:00 without moving the date. For example, serial 45000.5 gives day 45000 and 43200
    // seconds, which is noon.
    const int seconds = static_cast<int>(std::llround((serial - days) * 86400)) % 86400;
    const QTime time = QTime(0, 0).addSecs(seconds);
    const QLocale russian(QLocale::Russian);
    const QString lower = code.toLower();
    // Once am/pm or a/p appears anywhere in the code, every hour part uses the twelve-hour clock.
    const bool twelveHours =
        lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p"));
    QString out;
    bool afterHour = false;
    for (int i = 0; i < code.size();) {
        if (Literal(code, i, out))
            continue;
        const QChar c = lower[i];
        if (lower.mid(i, 5) == QStringLiteral("am/pm") ||
            lower.mid(i, 3) == QStringLiteral("a/p")) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += lower.mid(i, 5) == QStringLiteral("am/pm") ? 5 : 3;
            continue;
        }
        // Parts are read as runs of one letter with case ignored, so "YYyy" is one run of four.
        int run = 1;
        while (i + run < code.size() && lower[i + run] == c)
            ++run;
        if (c == u'y') {
            out += run <= 2 ? Pad(date.year() % 100, 2) : Pad(date.year(), 4);
        } else if (c == u'm') {
            const QString rest = lower.mid(i + run);
            // "m" or "mm" means minutes after an hour part or before seconds ("mm:ss", "m s").
            // Otherwise it is the month, and three or more letters give the short or long Russian
            // month name.
            const bool minutes = run <= 2 && (afterHour || rest.trimmed().startsWith(u's') ||
                                              rest.startsWith(QStringLiteral(":s")));
            if (minutes)
                out += run == 1 ? QString::number(time.minute()) : Pad(time.minute(), 2);
            else if (run <= 2)
                out += run == 1 ? QString::number(date.month()) : Pad(date.month(), 2);
            else if (run == 3)
                out += russian.monthName(date.month(), QLocale::ShortFormat);
            else
                out += russian.monthName(date.month(), QLocale::LongFormat);
        } else if (c == u'd') {
            if (run <= 2)
                out += run == 1 ? QString::number(date.day()) : Pad(date.day(), 2);
            else
                out += russian.dayName(date.dayOfWeek(),
                                       run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (c == u'h') {
            // Maps hour 0 to 12 and 13 to 1.
            const int hour = twelveHours ? (time.hour() + 11) % 12 + 1 : time.hour();
            out += run == 1 ? QString::number(hour) : Pad(hour, 2);
        } else if (c == u's') {
            out += run == 1 ? QString::number(time.second()) : Pad(time.second(), 2);
        } else {
            out += code.mid(i, run);
        }
        // Only date and time letters change afterHour, so the ':' in "h:mm" keeps it set for the
        // minutes.
        if (c == u'h' || c == u'd' || c == u'y' || c == u'm' || c == u's')
            afterHour = c == u'h';
        i += run;
    }
    return out;
}

// A number section: placeholders 0 # ? with the decimal point, digit grouping, percent and
// scaling commas, literals anywhere.
QString NumberText(double value, const QString& code, bool signShown) {
    QString prefix; // literals before the first placeholder, and after it
    QString literal;
    int zeros = 0;    // forced digits of the whole part
    int fraction = 0; // placeholders after the point
    int fractionZeros = 0;
    bool point = false;
    bool grouping = false;
    bool exponent = false;
    int percent = 0;
    int pendingCommas = 0;
    bool started = false;
    // One pass records the layout of the placeholders and collects the literals. The number is
    // then built from that layout.
    for (int i = 0; i < code.size();) {
        if (Literal(code, i, started ? literal : prefix))
            continue;
        const QChar c = code[i++];
        const bool placeholder = c == u'0' || c == u'#' || c == u'?';
        if (placeholder) {
            started = true;
            // Commas between placeholders of the whole part turn grouping on. Commas still pending
            // after the last placeholder scale the number down instead.
            if (pendingCommas > 0 && !point)
                grouping = true;
            pendingCommas = 0;
            if (point) {
                ++fraction;
                if (c != u'#')
                    ++fractionZeros;
            } else if (c != u'#') {
                ++zeros;
            }
        } else if (c == u',' && !point) {
            ++pendingCommas;
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u'%') {
            // Each percent sign multiplies the number by 100 and still prints where it stands.
            ++percent;
            (started ? literal : prefix) += c;
        } else if ((c == u'E' || c == u'e') && i < code.size() &&
                   (code[i] == u'+' || code[i] == u'-')) {
            exponent = true;
            ++i;
        } else if (c != u'@') {
            (started ? literal : prefix) += c;
        }
    }
    // Commas after the last placeholder scale the number down by thousands.
    const double v = std::fabs(value) * std::pow(100.0, percent) / std::pow(1000.0, pendingCommas);
    QString number;
    if (exponent) {
        number = DecimalComma(QString::number(v, 'E', fraction));
    } else {
        // Take "#,##0.00" on 1234567.891. It rounds to 1234567.89, and the whole part "1234567"
        // gets separators at positions 4 and 1, giving "1 234 567,89".
        const double rounded = std::round(v * std::pow(10.0, fraction)) / std::pow(10.0, fraction);
        QString digits = QString::number(rounded, 'f', fraction);
        QString whole = digits.section(u'.', 0, 0);
        QString part = digits.section(u'.', 1);
        // With no forced whole digits, a zero whole part vanishes, so "#.##" shows 0.5 as ",5".
        if (whole == QStringLiteral("0") && zeros == 0)
            whole.clear();
        while (whole.size() < zeros)
            whole.prepend(u'0');
        if (grouping)
            for (int at = whole.size() - 3; at > 0; at -= 3)
                whole.insert(at, kGroupSeparator);
        // Trailing zeros of the fraction are dropped down to the forced count, so "0.0#" shows 1.5
        // as "1,5". If all of them go, the comma still prints: "#.#" shows 2 as "2,".
        while (part.size() > fractionZeros && part.endsWith(u'0'))
            part.chop(1);
        number = whole;
        if (point)
            number += u',' + part;
    }
    // A negative number that rounds to nothing shows no minus either.
    const bool negative =
        value < 0 && signShown &&
        std::any_of(number.begin(), number.end(), [](QChar d) { return d >= u'1' && d <= u'9'; });
    // The minus goes before the prefix literals. For -0.004, "0.00" prints "0,00" without one.
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + literal;
}

} // namespace

QString FormatCellNumber(double value, const QString& code) {
    const QStringList sections = Sections(code.isEmpty() ? QStringLiteral("General") : code);
    int index = 0;
    // A negative value takes the second section, and zero the third, when they exist. Those
    // sections get the absolute value and no minus, while the first section keeps the value's own
    // sign.
    if (value < 0 && sections.size() >= 2)
        index = 1;
    else if (value == 0 && sections.size() >= 3)
        index = 2;
    const QString section = sections.at(index);
    const bool ownSign = index == 0;
    const double shown = ownSign ? value : std::fabs(value);
    if (section.trimmed().compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 ||
        section == QStringLiteral("@"))
        return General(shown);
    if (section.isEmpty())
        return QString();
    // Date sections get the signed value as it is. Number sections decide on the minus through
    // ownSign.
    if (isDateFormatCode(section))
        return DateText(value, section);
    return NumberText(value, section, ownSign);
}

} // namespace office
