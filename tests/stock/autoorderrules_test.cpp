// The roundings of the automatic order, and the numbers typed in its set-up window.
#include "bookfixture.h"

#include "settings/appsettings.h"
#include "stock/autoorderrules.h"
#include "stock/autoordersetup.h"

namespace {

using stock::BookingDigits;
using stock::OrderLineDigits;
using stock::RoundDemandRow;
using stock::RoundPerPortion;
using stock::RoundStock;

class AutoOrderRulesTest : public BookTest {};

// A default db::Value, passed where a product has no rounding rule.
const db::Value NoRule;

TEST_F(AutoOrderRulesTest, StockInBaseUnitsIsRoundedToTheRuleLessOneOrTheProgramDigits) {
    // Rule 3 keeps two digits; 0.125 comes out as 0.12, so a tie is not rounded up here.
    EXPECT_DOUBLE_EQ(RoundStock(0.125, 3), 0.12);
    EXPECT_DOUBLE_EQ(RoundStock(0.125, 1), 0);
    // With no rule or rule 0 the value stays as it is; rule 1 (no digits) leaves 1500 whole.
    EXPECT_DOUBLE_EQ(RoundStock(0.125, NoRule), 0.125);
    EXPECT_DOUBLE_EQ(RoundStock(0.125, 0), 0.125);
    EXPECT_DOUBLE_EQ(RoundStock(1500, 1), 1500);
    // Once tochOkrugl is saved as 2, rule -1 rounds to those two program digits.
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(RoundStock(0.125, -1), 0.12);
}

// Rule 1 rounds up to a whole gram, rule 2 keeps one digit, rule 3 keeps two, rule 0 keeps five,
// and rule 4, no rule or an unknown rule such as 9 keep four.
TEST_F(AutoOrderRulesTest, PerPortionGramsFollowTheRuleTable) {
    const struct {
        double grams;
        db::Value rule;
        double expected;
    } cases[] = {
        {2.3, 1, 3},
        {2.7, 1, 3},
        {3, 1, 3},
        {2.25, 2, 2.2},
        {0.125, 3, 0.12},
        {0.123456, 0, 0.12346},
        {1.23456, 4, 1.2346},
        {1.23456, NoRule, 1.2346},
        {1.23456, 9, 1.2346},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundPerPortion(c.grams, c.rule), c.expected) << c.grams;
}

TEST_F(AutoOrderRulesTest, DemandRowsFallThroughToFinerRulesInsteadOfZero) {
    const struct {
        double quantity;
        int rule;
        double expected;
    } cases[] = {
        {2.3, 1, 3},
        {2.5, 1, 3},
        {2.0, 1, 2},
        {0.2, 1, 1},
        {0, 1, 0},
        {1.234, 3, 1.23},
        {0.004, 3, 0.004},
        {1.23456, 4, 1.2346},
        {1.234567, 0, 1.23457},
        {0.04, 2, 0.04},
        {0.000001, 0, 0},
        {0.00003, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDemandRow(c.quantity, c.rule), c.expected)
            << c.quantity << " rule " << c.rule;
}

TEST_F(AutoOrderRulesTest, DigitsOfBookingAndOrderLines) {
    // Booking keeps the rule less one digit (3 gives 2, 1 gives 0); rule 0, no rule and -1 give 3.
    EXPECT_EQ(BookingDigits(3), 2);
    EXPECT_EQ(BookingDigits(1), 0);
    EXPECT_EQ(BookingDigits(0), 3);
    EXPECT_EQ(BookingDigits(NoRule), 3);
    EXPECT_EQ(BookingDigits(-1), 3);
    // Order lines differ for no rule: it gives 0 digits, where booking gives 3.
    EXPECT_EQ(OrderLineDigits(1), 0);
    EXPECT_EQ(OrderLineDigits(4), 3);
    EXPECT_EQ(OrderLineDigits(0), 3);
    EXPECT_EQ(OrderLineDigits(NoRule), 0);
}

TEST_F(AutoOrderRulesTest, EaterCountsTakeTheWholePartFromOneTo32767) {
    // Text is refused when its whole part is below 1 or above 32767, or when it has letters, an
    // exponent or a leading space.
    for (const char* refused : {"", "0", "-3", "0.6", "40000", "abc", "1e3", " 5"})
        EXPECT_FALSE(stock::EaterCountFromText(QString::fromUtf8(refused))) << refused;
    // Either a point or a comma is taken as the decimal sign, and the fraction is dropped.
    EXPECT_EQ(stock::EaterCountFromText(QStringLiteral("2.7")), 2);
    EXPECT_EQ(stock::EaterCountFromText(QStringLiteral("2,7")), 2);
    EXPECT_EQ(stock::EaterCountFromText(QStringLiteral("32767")), 32767);
    EXPECT_EQ(stock::DaysFromText(QStringLiteral("7")), 7);
    // Day text has no lower bound: empty text gives 0.
    EXPECT_EQ(stock::DaysFromText(QStringLiteral("")), 0);
    EXPECT_EQ(stock::DaysFromText(QStringLiteral("2.5")), 2);
    EXPECT_EQ(stock::DaysFromText(QStringLiteral("3,5")), 3);
}

} // namespace
