#include "vb.h"

#include "wildcard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vb {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Parses sign, digits, one separator and an exponent from the start of s; answers how many
// characters made a number (0 when none) and the number read.
std::size_t readNumber(const std::string& s, double* out) {
    std::size_t i = 0;
    std::string n;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        n += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        n += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        n += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            n += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            e += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            e += s[j++];
            expDigits = true;
        }
        if (expDigits) {
            n += e;
            i = j;
        }
    }
    *out = std::strtod(n.c_str(), nullptr);
    return i;
}

} // namespace

double Val(const QString& text) {
    std::string compact;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        if (c.unicode() > 127)
            break;
        compact += static_cast<char>(c.unicode());
    }
    double v = 0.0;
    readNumber(compact, &v);
    return v;
}

std::optional<double> CDbl(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    std::string s;
    for (QChar c : t) {
        if (c.unicode() > 127)
            return std::nullopt;
        s += static_cast<char>(c.unicode());
    }
    double v = 0.0;
    if (readNumber(s, &v) != s.size())
        return std::nullopt;
    return v;
}

bool IsNumeric(const QString& text) {
    return CDbl(text).has_value();
}

namespace {

// Works on the digits in place, without allocating: quantities of thousands of lines are
// rounded one by one.
double roundDecimal(double value, int digits, bool halfEven) {
    if (!std::isfinite(value) || value == 0.0)
        return value;
    const bool negative = value < 0;
    // The shortest text that reads back as the value is the decimal value the user sees.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    char mantissa[32];
    int length = 0;
    const char* at = buf;
    for (; at < res.ptr && *at != 'e'; ++at)
        if (*at != '.')
            mantissa[length++] = *at;
    int exponent = 0;
    const char* exponentText = at + 1 < res.ptr && at[1] == '+' ? at + 2 : at + 1;
    std::from_chars(exponentText, res.ptr, exponent);

    // Index in the mantissa of the last digit to keep (10^-digits place).
    const int keep = exponent + digits;
    if (keep + 1 >= length)
        return value;
    if (keep < -1)
        return negative ? -0.0 : 0.0;
    // The kept digits, with room before them for a carry out of the first.
    char kept[40];
    char* first = kept + 1;
    int keptLength = 1;
    if (keep >= 0) {
        keptLength = keep + 1;
        std::memcpy(first, mantissa, static_cast<std::size_t>(keptLength));
    } else {
        first[0] = '0';
    }
    const char next = mantissa[keep + 1];
    bool restNonZero = false;
    for (int i = keep + 2; i < length && !restNonZero; ++i)
        restNonZero = mantissa[i] != '0';
    const bool lastOdd = ((first[keptLength - 1] - '0') % 2) == 1;
    const bool up = next > '5' || (next == '5' && (!halfEven || restNonZero || lastOdd));
    if (up) {
        int i = keptLength - 1;
        while (i >= 0 && first[i] == '9') {
            first[i] = '0';
            --i;
        }
        if (i < 0) {
            --first;
            first[0] = '1';
            ++keptLength;
        } else {
            ++first[i];
        }
    }
    char text[64];
    std::memcpy(text, first, static_cast<std::size_t>(keptLength));
    text[keptLength] = 'e';
    *std::to_chars(text + keptLength + 1, text + sizeof text - 1, -digits).ptr = '\0';
    const double r = std::strtod(text, nullptr);
    return negative ? -r : r;
}

} // namespace

double Round(double value, int digits) {
    return roundDecimal(value, digits, true);
}

double RoundHalfAwayFromZero(double value, int digits) {
    return roundDecimal(value, digits, false);
}

int CInt(double value) {
    const double r = Round(value, 0);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RuntimeError(errors::Overflow, QStringLiteral("Переполнение"));
    return static_cast<int>(r);
}

std::int32_t CLng(double value) {
    const double r = Round(value, 0);
    if (!(r >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          r <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        throw RuntimeError(errors::Overflow, QStringLiteral("Переполнение"));
    return static_cast<std::int32_t>(r);
}

QString NumberToText(double value, QChar decimalSeparator) {
    if (value == 0.0)
        return QStringLiteral("0");
    QString t = QString::number(value, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        t = t.toUpper();
        t.replace(QStringLiteral("E+0"), QStringLiteral("E+"));
        t.replace(QStringLiteral("E-0"), QStringLiteral("E-"));
    }
    t.replace(QLatin1Char('.'), decimalSeparator);
    return t;
}

QString UCase(const QString& text) {
    return text.toUpper();
}

QString LCase(const QString& text) {
    return text.toLower();
}

namespace {

// "*", "?", "#", "[abc]", "[a-z]", "[!abc]"; every other character stands for itself.
WildcardPattern compileLikePattern(const QString& pattern) {
    WildcardPattern steps;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        WildcardStep step;
        const QChar p = pattern[i];
        if (p == QLatin1Char('*')) {
            step.kind = WildcardStep::Kind::AnyRun;
        } else if (p == QLatin1Char('?')) {
            step.kind = WildcardStep::Kind::AnyChar;
        } else if (p == QLatin1Char('#')) {
            step.kind = WildcardStep::Kind::Digit;
        } else if (p == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                step.kind = WildcardStep::Kind::Never;
                steps.push_back(step);
                break;
            }
            step.kind = WildcardStep::Kind::Set;
            step.set = pattern.mid(i + 1, close - i - 1);
            step.negated = step.set.startsWith(QLatin1Char('!'));
            if (step.negated)
                step.set.remove(0, 1);
            i = close;
        } else {
            step.literal = p;
        }
        steps.push_back(step);
    }
    return steps;
}

} // namespace

bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs) {
    return MatchWildcard(text, compileLikePattern(pattern), cs);
}

QDateTime DateAdd(const QString& interval, double number, const QDateTime& moment) {
    const QString i = interval.toLower();
    const auto n = static_cast<int>(std::trunc(number));
    if (i == QLatin1String("yyyy"))
        return moment.addYears(n);
    if (i == QLatin1String("q"))
        return moment.addMonths(3 * n);
    if (i == QLatin1String("m"))
        return moment.addMonths(n);
    if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w"))
        return moment.addDays(n);
    if (i == QLatin1String("ww"))
        return moment.addDays(7LL * n);
    if (i == QLatin1String("h"))
        return moment.addSecs(3600LL * n);
    if (i == QLatin1String("n"))
        return moment.addSecs(60LL * n);
    if (i == QLatin1String("s"))
        return moment.addSecs(n);
    throw RuntimeError(5, QStringLiteral("Недопустимый вызов процедуры или недопустимый аргумент"));
}

} // namespace vb
