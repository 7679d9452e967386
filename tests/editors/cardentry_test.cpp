// What leaving a box of the card or product window does to its text, without a window.
#include "support/qstringprint.h"

#include "editors/cardentry.h"
#include "editors/fieldlayout.h"
#include "editors/numberentry.h"

#include <gtest/gtest.h>

using namespace editors;

namespace {

// Kept means no rejection and no negative flag, Negative means flagged negative but accepted, and
// Refused means rejected with the decimal number message.
enum class Outcome { Kept, Negative, Refused };

// A rejection outranks the negative flag, and any rejection must carry DecimalNumberMessage, so
// another text fails here.
Outcome outcomeOf(const LeaveCheck& c) {
    if (c.rejection) {
        EXPECT_EQ(*c.rejection, DecimalNumberMessage);
        return Outcome::Refused;
    }
    return c.negative ? Outcome::Negative : Outcome::Kept;
}

struct EntryCase {
    const char* typed;
    int valueType;
    const char* after;
    Outcome outcome;
};

} // namespace

// In decimal fields, points turn into commas even when the value is then refused, and empty text
// is kept. Signs, a leading space or a second separator are refused. Text fields stay exactly as
// typed.
TEST(CardEntry, CardTextFields) {
    const EntryCase cases[] = {
        {"12.5", TypeDecimal, "12,5", Outcome::Kept},
        {"40000", TypeDecimal, "40000", Outcome::Kept},
        {"", TypeDecimal, "", Outcome::Kept},
        {"abc", TypeDecimal, "abc", Outcome::Refused},
        {"-3", TypeDecimal, "-3", Outcome::Refused},
        {"+3", TypeDecimal, "+3", Outcome::Refused},
        {" 3", TypeDecimal, " 3", Outcome::Refused},
        {"1.2.3", TypeDecimal, "1,2,3", Outcome::Refused},
        // Names and numbers keep their points: leaving them untouched changes nothing.
        {"Котлета ж.к.", TypeText, "Котлета ж.к.", Outcome::Kept},
        {"1.2", TypeText, "1.2", Outcome::Kept},
    };
    for (const EntryCase& c : cases) {
        const LeaveCheck check = LeaveCardTextField(QString::fromUtf8(c.typed), c.valueType);
        EXPECT_EQ(check.text, QString::fromUtf8(c.after)) << c.typed;
        EXPECT_EQ(outcomeOf(check), c.outcome) << c.typed;
    }
}

// Product fields accept a sign: -5 is reported negative, while -0,4 passes as kept. A whole-number
// field still takes 3.5, written 3,5, without refusal, and text fields keep their points whatever
// the mark.
TEST(CardEntry, ProductTextFields) {
    struct ProductCase {
        const char* typed;
        int valueType, mark;
        const char* after;
        Outcome outcome;
    };
    const ProductCase cases[] = {
        {"12.5", TypeDecimal, MarkOptional, "12,5", Outcome::Kept},
        {"abc", TypeDecimal, MarkOptional, "abc", Outcome::Refused},
        {"-5", TypeDecimal, MarkOptional, "-5", Outcome::Negative},
        {"-0,4", TypeDecimal, MarkOptional, "-0,4", Outcome::Kept},
        {"", TypeDecimal, MarkOptional, "", Outcome::Kept},
        {"1.2.3", TypeText, MarkOptional, "1.2.3", Outcome::Kept},
        {"Масло сл. 72.5%", TypeText, MarkUnique, "Масло сл. 72.5%", Outcome::Kept},
        {"3.5", TypeWhole, MarkRequired, "3,5", Outcome::Kept},
    };
    for (const ProductCase& c : cases) {
        const LeaveCheck check =
            LeaveProductTextField(QString::fromUtf8(c.typed), c.valueType, c.mark);
        EXPECT_EQ(check.text, QString::fromUtf8(c.after)) << c.typed;
        EXPECT_EQ(outcomeOf(check), c.outcome) << c.typed;
    }
}

// The card box accepts empty text while the product box refuses it. Both take zero and negatives,
// and both refuse two separators; only the card box's text is compared.
TEST(CardEntry, CompositionBoxes) {
    struct BoxCase {
        const char* typed;
        const char* after;
        Outcome card, product;
    };
    const BoxCase cases[] = {
        {"", "", Outcome::Kept, Outcome::Refused},
        {"0", "0", Outcome::Kept, Outcome::Kept},
        {"-2", "-2", Outcome::Kept, Outcome::Kept},
        {"1.5", "1,5", Outcome::Kept, Outcome::Kept},
        {"1,2,3", "1,2,3", Outcome::Refused, Outcome::Refused},
    };
    for (const BoxCase& c : cases) {
        const LeaveCheck card = LeaveCardCompositionBox(QString::fromUtf8(c.typed));
        EXPECT_EQ(card.text, QString::fromUtf8(c.after)) << c.typed;
        EXPECT_EQ(outcomeOf(card), c.card) << c.typed;
        EXPECT_EQ(outcomeOf(LeaveProductCompositionBox(QString::fromUtf8(c.typed))), c.product)
            << c.typed;
    }
}

// The caption repeats the typed text as it stands, so "12abc" appears in it. Zero, unreadable and
// empty weights are rejected, and a negative is flagged without a caption.
TEST(CardEntry, WeightBox) {
    struct WeightCase {
        const char* typed;
        bool negative, rejected;
        const char* caption;
    };
    const WeightCase cases[] = {
        {"150", false, false, "Химический состав на 150 г:"},
        {"12abc", false, false, "Химический состав на 12abc г:"},
        {"0", false, true, nullptr},
        {"abc", false, true, nullptr},
        {"", false, true, nullptr},
        {"-5", true, false, nullptr},
    };
    for (const WeightCase& c : cases) {
        const WeightCheck check = LeaveCardWeight(QString::fromUtf8(c.typed));
        EXPECT_EQ(check.negative, c.negative) << c.typed;
        EXPECT_EQ(check.rejected, c.rejected) << c.typed;
        EXPECT_EQ(check.caption.value_or(QString()), QString::fromUtf8(c.caption ? c.caption : ""))
            << c.typed;
    }
    // CompositionWeight reads the decimal comma, while RecalculationWeight keeps only a whole
    // number: "2.5" gives 2, and unreadable or empty text gives 0.
    EXPECT_EQ(CompositionWeight(QStringLiteral("250,5")), 250.5);
    EXPECT_EQ(RecalculationWeight(QStringLiteral("250")), 250);
    EXPECT_EQ(RecalculationWeight(QStringLiteral("2.5")), 2);
    EXPECT_EQ(RecalculationWeight(QStringLiteral("abc")), 0);
    EXPECT_EQ(RecalculationWeight(QString()), 0);
}

// The default rate replaces "0", blank or empty text only when the second argument is true, so
// with a default of 0 empty text becomes "0". Any other value, or false, gives nullopt and the
// field stays as it is.
TEST(CardEntry, VatRateOnEntry) {
    EXPECT_EQ(VatDefaultOnEntry(QStringLiteral("0"), true, 20), QStringLiteral("20"));
    EXPECT_EQ(VatDefaultOnEntry(QStringLiteral(" "), true, 10), QStringLiteral("10"));
    EXPECT_EQ(VatDefaultOnEntry(QString(), true, 0), QStringLiteral("0"));
    EXPECT_EQ(VatDefaultOnEntry(QStringLiteral("18"), true, 20), std::nullopt);
    EXPECT_EQ(VatDefaultOnEntry(QStringLiteral("0"), false, 20), std::nullopt);
}
