#include "rounding.h"

#include "dbhelpers.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>

namespace core {

int RoundingPrecision() {
    try {
        const auto setting = vb::CDbl(settings::GetSetting(
            settings::SectionSettings, QStringLiteral("tochOkrugl"), QStringLiteral("3")));
        return setting ? vb::CInt(*setting) : 0;
    } catch (const std::exception&) {
        return -1;
    }
}

double RoundValue(double value, int digits, int precision) {
    try {
        if (digits == 0) {
            if (precision < 0)
                return 0;
            // A negative value mirrors the positive one (-2.3 gives -3), so that the
            // rule raises the amount, never lowers it.
            const double magnitude = std::fabs(value);
            const double whole = std::trunc(magnitude);
            const double raised = vb::Round(magnitude, precision) == whole ? whole : whole + 1;
            return value < 0 ? -raised : raised;
        }
        for (int extra = 0; extra < 3; ++extra) {
            const double r = vb::Round(value, digits + extra);
            if (r != 0)
                return r;
        }
        return vb::Round(value, digits + 3);
    } catch (const std::exception&) {
        return 0;
    }
}

double RoundValue(double value, int digits) {
    // Only whole numbers read the precision.
    return RoundValue(value, digits, digits == 0 ? RoundingPrecision() : 0);
}

namespace {

const std::array<const char*, 20> UnitWords = {"",
                                               "один ",
                                               "два ",
                                               "три ",
                                               "четыре ",
                                               "пять ",
                                               "шесть ",
                                               "семь ",
                                               "восемь ",
                                               "девять ",
                                               "десять ",
                                               "одиннадцать ",
                                               "двенадцать ",
                                               "тринадцать ",
                                               "четырнадцать ",
                                               "пятнадцать ",
                                               "шестнадцать ",
                                               "семнадцать ",
                                               "восемнадцать ",
                                               "девятнадцать "};
const std::array<const char*, 10> TensWords = {"",
                                               "",
                                               "двадцать ",
                                               "тридцать ",
                                               "сорок ",
                                               "пятьдесят ",
                                               "шестьдесят ",
                                               "семьдесят ",
                                               "восемьдесят ",
                                               "девяносто "};
const std::array<const char*, 10> HundredsWords = {
    "",         "сто ",      "двести ",  "триста ",    "четыреста ",
    "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};

// The group word after a number of the group: one, two to four, five and more.
struct GroupNouns {
    const char* one;
    const char* few;
    const char* many;
    bool feminine;
};
constexpr GroupNouns Thousands{"тысяча ", "тысячи ", "тысяч ", true};
constexpr GroupNouns Millions{"миллион ", "миллиона ", "миллионов ", false};
constexpr GroupNouns Billions{"миллиард ", "миллиарда ", "миллиардов ", false};

// Words of 1 to 999, followed by the group noun when one is given.
QString TripleWords(int n, const GroupNouns* nouns) {
    QString s = QString::fromUtf8(HundredsWords[static_cast<size_t>(n / 100)]);
    const int lastTwo = n % 100;
    const int units = lastTwo < 20 ? lastTwo : lastTwo % 10;
    if (lastTwo >= 20)
        s += QString::fromUtf8(TensWords[static_cast<size_t>(lastTwo / 10)]);
    if (units == 1 && nouns && nouns->feminine)
        s += QStringLiteral("одна ");
    else if (units == 2 && nouns && nouns->feminine)
        s += QStringLiteral("две ");
    else
        s += QString::fromUtf8(UnitWords[static_cast<size_t>(units)]);
    if (nouns) {
        if (units == 1 && lastTwo != 11)
            s += QString::fromUtf8(nouns->one);
        else if (units >= 2 && units <= 4 && (lastTwo < 12 || lastTwo > 14))
            s += QString::fromUtf8(nouns->few);
        else
            s += QString::fromUtf8(nouns->many);
    }
    return s;
}

} // namespace

QString AmountInWords(double amount, bool alwaysKopecks) {
    // A currency value: a whole number of ten-thousandths.
    const auto units = static_cast<std::int64_t>(std::llround(std::fabs(amount) * 10000.0));
    const bool hasFraction = units % 10000 != 0;
    // Kopecks round half away from zero, as the number format does, and carry into the
    // roubles when they reach 100.
    const std::int64_t kopecksTotal = (units + 50) / 100;
    std::int64_t whole = kopecksTotal / 100;
    const int kopecks = static_cast<int>(kopecksTotal % 100);

    QString s;
    if (whole == 0) {
        s = QStringLiteral("ноль ");
    } else {
        const std::array<const GroupNouns*, 4> groups = {nullptr, &Thousands, &Millions, &Billions};
        QStringList parts;
        for (size_t g = 0; whole > 0; ++g) {
            const int n = static_cast<int>(whole % 1000);
            whole /= 1000;
            if (n == 0)
                continue;
            if (g < groups.size()) {
                parts.prepend(TripleWords(n, groups[g]));
            } else {
                // Beyond billions no amount of a kitchen goes; spell the digits whole.
                parts.prepend(QString::number(n) + QLatin1Char(' '));
            }
        }
        s = parts.join(QString());
    }
    if (amount < 0 && (units != 0))
        s.prepend(QStringLiteral("минус "));

    const QString currency = LookupValue(QStringLiteral("select * from valuta where status=-1"),
                                         QStringLiteral("shnamev"))
                                 .toString();
    QString text = s + currency + QLatin1Char(' ');
    if (hasFraction || alwaysKopecks) {
        text += QStringLiteral("%1").arg(kopecks, 2, 10, QLatin1Char('0'));
        if (currency == QStringLiteral("руб."))
            text += QStringLiteral(" коп.");
    }
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace core
