/*
 * Tests the vb helpers with tables of inputs and expected results: Val, CDbl and IsNumeric
 * parsing; Round, CInt and CLng rounding halves to even; number and date text with a decimal comma
 * and Russian month names; the Like pattern matcher and case change; DateAdd and the fixable
 * Clock. Each loop streams the failing input into the message so the table row can be found.
 */
#include "vb/clock.h"
#include "vb/vb.h"

#include <gtest/gtest.h>

namespace {

TEST(VbVal, ReadsTheLeadingNumber) {
    // Val reads only the leading number: it skips spaces inside it (" 1 2 3" gives 123), takes '.'
    // but not ',' as decimal point ("2,5" gives 2), reads an exponent, and gives 0 when no number
    // starts the text.
    const std::pair<const char*, double> cases[] = {
        {"3", 3},          {"2.5", 2.5},  {"2,5", 2},  {" 1 2 3", 123}, {"abc", 0},   {"", 0},
        {"-4.25x", -4.25}, {"1e3", 1000}, {".5", 0.5}, {"12а", 12},     {"0099", 99},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(text)), expected) << text;
}

TEST(VbNumbers, AcceptTheDecimalCommaAndRejectNonNumbers) {
    // CDbl accepts both comma and point, trims surrounding spaces and reads an exponent after a
    // comma mantissa: 1,5E2 = 150.
    EXPECT_EQ(vb::CDbl(QStringLiteral("12,5")), 12.5);
    EXPECT_EQ(vb::CDbl(QStringLiteral(" -0.25 ")), -0.25);
    EXPECT_EQ(vb::CDbl(QStringLiteral("1,5E2")), 150.0);
    // IsNumeric refuses empty text, a second separator, trailing letters and a space used as
    // grouping.
    for (const char* bad : {"", "12,5,1", "abc", "12а", "1 000"})
        EXPECT_FALSE(vb::IsNumeric(QString::fromUtf8(bad))) << bad;
}

TEST(VbRound, HalvesGoToTheEvenNeighbourOnTheDecimalValue) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // Rounding works on the decimal value as written, not on the binary double: 2.675 goes to 2.68
    // and 2.665 to 2.66, while exact halves go to the even digit (0.125 → 0.12, 0.135 → 0.14,
    // 0.0005 → 0, 0.0015 → 0.002).
    const Case cases[] = {
        {2.5, 0, 2},       {3.5, 0, 4},
        {-2.5, 0, -2},     {0.5, 0, 0},
        {1.5, 0, 2},       {2.675, 2, 2.68},
        {2.665, 2, 2.66},  {0.125, 2, 0.12},
        {0.135, 2, 0.14},  {1234.5678, 3, 1234.568},
        {9.9995, 3, 10.0}, {0.0004, 3, 0},
        {0.0005, 3, 0},    {0.0015, 3, 0.002},
        {123.0, 2, 123.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::Round(c.value, c.digits), c.expected) << c.value << " at " << c.digits;
    // CInt also rounds halves to even; 32767.5 rounds to 32768, one past the largest value CInt
    // returns, so it throws, while -32768 is still accepted.
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-32768), -32768);
    EXPECT_THROW(vb::CInt(32767.5), vb::RuntimeError);
    // CLng rounds 100000.5 to the even 100000.
    EXPECT_EQ(vb::CLng(100000.5), 100000);
}

TEST(VbFormat, NumbersAndDatesForTheRussianReader) {
    // 0.1 + 0.2 is shown as 0,3, without the tail its binary value carries.
    EXPECT_EQ(vb::NumberToText(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(vb::NumberToText(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(vb::NumberToText(-3), QStringLiteral("-3"));
    // Masks are written with '.' and ',', but output has a decimal comma and U+00A0 for grouping;
    // "0" rounds 1234.5 to 1235, and "0.###" drops trailing zeros.
    const std::pair<const char*, const char*> numbers[] = {
        {"0.00", "1234,50"},           {"0", "1235"},
        {"#,##0.00", "1\u00a0234,50"}, {"Fixed", "1234,50"},
        {"Standard", "1\u00a0234,50"}, {"0.###", "1234,5"},
    };
    for (const auto& [mask, expected] : numbers)
        EXPECT_EQ(vb::FormatNumber(1234.5, QString::fromUtf8(mask)), QString::fromUtf8(expected))
            << mask;
    // -0.126 at two places gives -0,13, keeping the sign.
    EXPECT_EQ(vb::FormatNumber(-0.126, QStringLiteral("0.00")), QStringLiteral("-0,13"));
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 2));
    // "mm" after "hh" gives minutes (07) and after "dd" the month (03), and "nn" gives minutes
    // too. "Long Time" drops the hour's leading zero. "mmmm" alone is the capitalized month name,
    // after a day the lower-case genitive form, and "mmm" an abbreviation with a dot.
    const std::pair<const char*, const char*> dates[] = {
        {"dd.mm.yyyy", "05.03.2024"},
        {"d/m/yy", "5.3.24"},
        {"hh:mm:ss", "09:07:02"},
        {"hh:nn", "09:07"},
        {"yyyy", "2024"},
        {"Short Date", "05.03.2024"},
        {"Long Time", "9:07:02"},
        {"mmmm", "Март"},
        {"mmmm yyyy", "Март 2024"},
        {"dd mmmm yyyy", "05 марта 2024"},
        {"d mmm", "5 мар."},
    };
    for (const auto& [mask, expected] : dates)
        EXPECT_EQ(vb::FormatDate(moment, QString::fromUtf8(mask)), QString::fromUtf8(expected))
            << mask;
}

TEST(VbLike, MatchesTheOperatorsPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool expected;
    };
    // Matching is case sensitive by default: '?' is one character, '#' one digit, '[А-В]' a range,
    // '[!...]' a negated set and '*' any run, including an empty one.
    const Case cases[] = {
        {"Борщ", "Бор*", true}, {"Борщ", "бор*", false}, {"Борщ", "?орщ", true},
        {"A12", "A##", true},   {"A1x", "A##", false},   {"Б", "[А-В]", true},
        {"Г", "[!А-В]", true},  {"", "*", true},         {"abc", "a*c", true},
        {"abc", "a*d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected)
            << c.text << " like " << c.pattern;
    EXPECT_TRUE(vb::Like(QStringLiteral("Борщ"), QStringLiteral("бор*"), Qt::CaseInsensitive));

    // Runs that must give back characters they first took, sets at the edges, broken sets.
    struct Folded {
        const char* text;
        const char* pattern;
        Qt::CaseSensitivity cs;
        bool expected;
    };
    // "*sip*" first meets "si" too early and must back off. "*?*?*" needs at least two characters.
    // A '-' at the end of a set is literal, "[!]" matches any one character and "[]" none. An
    // unclosed '[' does not match a literal '['. An empty pattern matches only empty text, and
    // case folding covers Ё.
    const Folded more[] = {
        {"mississippi", "*sip*", Qt::CaseSensitive, true},
        {"abcbcd", "*bcd", Qt::CaseSensitive, true},
        {"aXbXc", "*X*c", Qt::CaseSensitive, true},
        {"ab", "*?*?*", Qt::CaseSensitive, true},
        {"a", "*?*?*", Qt::CaseSensitive, false},
        {"Суп 2", "*#", Qt::CaseSensitive, true},
        {"ЩИ", "[а-я][а-я]", Qt::CaseInsensitive, true},
        {"ЩИ", "[а-я][а-я]", Qt::CaseSensitive, false},
        {"-", "[a-]", Qt::CaseSensitive, true},
        {"b", "[!]", Qt::CaseSensitive, true},
        {"b", "[]", Qt::CaseSensitive, false},
        {"a[b", "*[b", Qt::CaseSensitive, false},
        {"ёЖ", "Ё*", Qt::CaseInsensitive, true},
        {"Каша гречневая", "*ГРЕЧ*", Qt::CaseInsensitive, true},
        {"", "", Qt::CaseSensitive, true},
        {"x", "", Qt::CaseSensitive, false},
    };
    for (const Folded& c : more)
        EXPECT_EQ(vb::Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.cs),
                  c.expected)
            << c.text << " like " << c.pattern;
    EXPECT_EQ(vb::UCase(QStringLiteral("ёлка")), QStringLiteral("ЁЛКА"));
    EXPECT_EQ(vb::LCase(QStringLiteral("БОРЩ")), QStringLiteral("борщ"));
}

TEST(VbLike, ManyRunsOverALongTextFinish) {
    // A find text with runs of its own, wrapped in runs, which a matcher trying every split
    // would take longer on than any user waits.
    const QString row(2000, QLatin1Char('a'));
    // The first pattern needs a 'b' the text lacks, so it is false; the second ends at the
    // appended 'b' and is true.
    EXPECT_FALSE(vb::Like(row, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b*")));
    EXPECT_TRUE(vb::Like(row + QLatin1Char('b'), QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")));
}

TEST(VbDates, DateAddAndAFixedClock) {
    const QDateTime jan31(QDate(2024, 1, 31), QTime(0, 0));
    // Adding a month to 31 January falls back to the month's last day, 29 February in the leap
    // year 2024.
    EXPECT_EQ(vb::DateAdd(QStringLiteral("m"), 1, jan31).date(), QDate(2024, 2, 29));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("d"), -31, jan31).date(), QDate(2023, 12, 31));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("yyyy"), 1, jan31).date(), QDate(2025, 1, 31));
    // "ww" adds whole weeks, 7 days each; "h" adds hours, so 25 of them cross midnight into 1
    // February 01:00.
    EXPECT_EQ(vb::DateAdd(QStringLiteral("ww"), 1, jan31).date(), QDate(2024, 2, 7));
    EXPECT_EQ(vb::DateAdd(QStringLiteral("h"), 25, jan31),
              QDateTime(QDate(2024, 2, 1), QTime(1, 0)));
    EXPECT_THROW(vb::DateAdd(QStringLiteral("x"), 1, jan31), vb::RuntimeError);

    // While fixed, today() returns the set date; after clearFixed it follows the system date
    // again, so the fixed date does not reach later tests.
    vb::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    EXPECT_EQ(vb::Clock::today(), QDate(2026, 3, 15));
    vb::Clock::clearFixed();
    EXPECT_EQ(vb::Clock::today(), QDate::currentDate());
}

} // namespace
