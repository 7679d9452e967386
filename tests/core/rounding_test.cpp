/*
 * Tests RoundValue and AmountInWords on the database fixture. RoundValue depends on the precision
 * setting "tochOkrugl". AmountInWords takes its currency from the valuta row whose status is -1.
 * Each case table pairs an input with the exact expected output.
 */
#include "core/rounding.h"
#include "corefixture.h"
#include "settings/appsettings.h"

namespace {

class RoundingTest : public CoreDbTest {};

// With the fixture's precision setting: 5.0001 and 2.0004 round down but 5.01 and 2.0006 round up,
// so small fractions vanish. Negatives go away from zero (-2.3 gives -3), and 0.125 to two digits
// gives 0.12. Values below one unit of the last digit are kept (0.004 at two digits), down to a
// floor: 0.000004 survives three digits, but 0.0000004 becomes 0.
TEST_F(RoundingTest, RoundValue) {
    const struct {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {5, 0, 5},         {5.0001, 0, 5},      {5.01, 0, 6},
        {2.0004, 0, 2},    {2.3, 0, 3},         {2.0006, 0, 3},
        {1.234, 2, 1.23},  {0.004, 2, 0.004},   {0.00004, 2, 0.00004},
        {0, 2, 0},         {0.0004, 3, 0.0004}, {0.000004, 3, 0.000004},
        {0.0000004, 3, 0}, {0.125, 2, 0.12},    {2.5, 0, 3},
        {-2.3, 0, -3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(core::RoundValue(c.value, c.digits), c.expected)
            << c.value << " to " << c.digits;
}

// The setting changes between calls with no reload step, so RoundValue has to read it each time.
// With "1", 5.04 drops to 5 while 5.06 goes to 6.
TEST_F(RoundingTest, RoundValueReadsThePrecisionAtEveryCall) {
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(core::RoundValue(5.04, 0), 5);
    EXPECT_DOUBLE_EQ(core::RoundValue(5.06, 0), 6);
    // A precision that is not a number counts as 0: every fraction of one half or less
    // vanishes on rounding.
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(core::RoundValue(5.4, 0), 5);
    EXPECT_DOUBLE_EQ(core::RoundValue(5.6, 0), 6);
}

// Only the status -1 row is used, so "руб." appears and USD never does. With kopecks false the
// kopeck part is left off for whole amounts, leaving a trailing space, but 0.5 still shows "50
// коп.". Examples: 5.999 has 99.9 kopecks, which round to 100 and carry into "Шесть руб. 00 коп.".
// Thousands take the feminine form ("одна тысяча") while millions take the masculine ("один
// миллион").
TEST_F(RoundingTest, AmountInWordsWithTheRouble) {
    exec(QStringLiteral("INSERT INTO valuta (namev, shnamev, status) VALUES ('Доллары', 'USD', 0), "
                        "('Рубли', 'руб.', -1)"));
    const struct {
        double amount;
        bool kopecks;
        const char* words;
    } cases[] = {
        {1234.50, true, "Одна тысяча двести тридцать четыре руб. 50 коп."},
        {2000000, true, "Два миллиона руб. 00 коп."},
        {0.5, false, "Ноль руб. 50 коп."},
        {100000, false, "Сто тысяч руб. "},
        {21000, false, "Двадцать одна тысяча руб. "},
        {11000, false, "Одиннадцать тысяч руб. "},
        {12, false, "Двенадцать руб. "},
        {3002015, false, "Три миллиона две тысячи пятнадцать руб. "},
        {20000000, false, "Двадцать миллионов руб. "},
        {742, false, "Семьсот сорок два руб. "},
        // Kopecks that round up to 100 carry into the roubles.
        {5.999, true, "Шесть руб. 00 коп."},
        {0.996, false, "Один руб. 00 коп."},
        // Past twenty million the words go on.
        {21000000, true, "Двадцать один миллион руб. 00 коп."},
        {999999999.99, false,
         "Девятьсот девяносто девять миллионов девятьсот девяносто девять "
         "тысяч девятьсот девяносто девять руб. 99 коп."},
        {1002000000, false, "Один миллиард два миллиона руб. "},
        {-15.5, false, "Минус пятнадцать руб. 50 коп."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::AmountInWords(c.amount, c.kopecks), QString::fromUtf8(c.words)) << c.amount;
}

// With no currency row the name is empty, which leaves two spaces and bare kopeck digits. A USD
// row at status -1 shows its short name, and its kopecks carry no "коп." word.
TEST_F(RoundingTest, AmountInWordsWithAnotherOrNoCurrency) {
    EXPECT_EQ(core::AmountInWords(12, true), QStringLiteral("Двенадцать  00"));
    exec(QStringLiteral(
        "INSERT INTO valuta (namev, shnamev, status) VALUES ('Доллары', 'USD', -1)"));
    EXPECT_EQ(core::AmountInWords(12.5, false), QStringLiteral("Двенадцать USD 50"));
}

} // namespace
