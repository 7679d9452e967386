/*
 * Checks how the next document number is proposed. IncrementNumberText raises the leading digits
 * of a number text. NextDocNumber and NextDayMenuNumber apply it to the last-created number of the
 * current year, stepping past numbers already taken that year. The database cases insert rows
 * through the CoreDbTest fixture and compare the proposed text.
 */
#include "core/docnumbering.h"
#include "corefixture.h"

namespace {

// Width is kept when the result fits ("099" to "100") and grows only on a carry ("9" to "10").
// Text after the digits stays, and a text with no leading digits gets "1" put in front. The
// 30-digit case shows the carry is done on the text itself.
TEST(IncrementNumberText, RaisesTheLeadingDigitsInTheirOwnWidth) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"15", "16"},     {"099", "100"},
        {"0099", "0100"}, {"9", "10"},
        {"999", "1000"},  {"12а", "13а"},
        {"7/1", "8/1"},   {"1909", "1910"},
        {"А-5", "1А-5"},  {"", "1"},
        {"0", "1"},       {"123456789012345678901234567899", "123456789012345678901234567900"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::IncrementNumberText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

class DocNumberingTest : public CoreDbTest {};

TEST_F(DocNumberingTest, FirstDocumentOfTheYearIsOneWhateverEarlierYearsHeld) {
    exec(QStringLiteral("INSERT INTO receipt (\"№docum\", rdate) VALUES ('57', '2025-12-31')"));
    EXPECT_EQ(core::NextDocNumber(24), QStringLiteral("1"));
    // A mode whose table has no number column gets the proposal 1 as well.
    EXPECT_EQ(core::NextDocNumber(3), QStringLiteral("1"));
}

// Insertion order decides. 5 is the last created, so 6 is tried and found among the 2026 rows; 7
// is proposed because its only row is from 2025.
TEST_F(DocNumberingTest, FollowsTheLastCreatedAndSkipsTakenNumbers) {
    // Created last is 5, although 20 is larger; 6 is taken this year, 7 only last year.
    exec(QStringLiteral("INSERT INTO spisanie (\"№docum\", wdate) VALUES ('20', '2026-01-10'), "
                        "('6', '2026-02-01'), ('7', '2025-05-05'), ('5', '2026-03-01')"));
    EXPECT_EQ(core::NextDocNumber(25), QStringLiteral("7"));
}

TEST_F(DocNumberingTest, LastDayOfTheYearCountsWithItsTime) {
    exec(QStringLiteral("INSERT INTO orders (\"№docum\", odate) VALUES ('0099', '2026-03-01'), "
                        "('0100', '2026-12-31 18:00:00')"));
    EXPECT_EQ(core::NextDocNumber(28), QStringLiteral("0101"));
}

TEST_F(DocNumberingTest, ExpenseModesShareOneTable) {
    exec(QStringLiteral(
        "INSERT INTO expence_docum (\"№docum\", ddate) VALUES ('12а', '2026-03-01')"));
    EXPECT_EQ(core::NextDocNumber(26), QStringLiteral("13а"));
    EXPECT_EQ(core::NextDocNumber(22), QStringLiteral("13а"));
}

TEST_F(DocNumberingTest, NumberHoldingAQuoteIsTestedLikeAnyOther) {
    exec(QStringLiteral("INSERT INTO receipt (\"№docum\", rdate) VALUES ('6\"', '2026-01-05'), "
                        "('5\"', '2026-02-05')"));
    EXPECT_EQ(core::NextDocNumber(24), QStringLiteral("7\""));
}

TEST_F(DocNumberingTest, DayMenusCountByTheirOwnNumber) {
    EXPECT_EQ(core::NextDayMenuNumber(), QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO day_menu (nom, ddate) VALUES ('0099', '2026-03-14'), "
                        "(' 0098 ', '2026-03-15'), ('0099', '2025-03-14')"));
    // The last created is " 0098 " (trimmed); 0099 is taken this year.
    EXPECT_EQ(core::NextDayMenuNumber(), QStringLiteral("0100"));
}

} // namespace
