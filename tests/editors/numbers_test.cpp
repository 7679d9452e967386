// Number entry, stock sums, menu-requirement quantities, shelf lives and the small list
// helpers of the editor, without a window.
#include "editors/editorlists.h"
#include "editors/editorvalues.h"
#include "editors/numberentry.h"
#include "editors/recipelines.h"
#include "editors/requirementquantities.h"

#include "support/tempdatafolder.h"

#include "support/qstringprint.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace editors;

TEST(NumberEntry, LeavingAFieldChecksItsNumber) {
    const std::optional<QString> none;
    struct Case {
        const char* typed;
        int type, mark;
        const char* shown;
        bool negative;
        std::optional<QString> rejection;
    };
    const Case cases[] = {
        {"-0,5", 2, 0, "-0,5", true, none},
        {"-0.5", 2, 0, "-0,5", true, none},
        {"2.75", 2, 1, "2,75", false, none},
        {"", 2, 0, "0", false, none},
        {"  ", 1, 0, "0", false, none},
        {"", 2, 1, "", false, DecimalNumberMessage},
        {"", 1, 1, "", false, WholeNumberMessage},
        {"abc", 1, 0, "abc", false, WholeNumberMessage},
        // A whole-number field takes what begins with a number other than 0.
        {"12abc", 1, 1, "12abc", false, none},
        {"1,5", 1, 1, "1,5", false, none},
        {"0,0", 1, 1, "0,0", false, none},
        {"1,2,3", 2, 0, "1,2,3", false, DecimalNumberMessage},
        {"-5x", 2, 0, "-5x", true, DecimalNumberMessage},
        {"1 000,5", 2, 0, "1 000,5", false, DecimalNumberMessage},
        // A text field passes untouched.
        {"abc", 0, 1, "abc", false, none},
        {"2.5", 0, 0, "2.5", false, none},
    };
    for (const Case& c : cases) {
        const LeaveCheck r = CheckLeftField(QString::fromUtf8(c.typed), c.type, c.mark);
        EXPECT_EQ(r.text, QString::fromUtf8(c.shown)) << c.typed << " type " << c.type;
        EXPECT_EQ(r.negative, c.negative) << c.typed;
        EXPECT_EQ(r.rejection, c.rejection) << c.typed << " type " << c.type;
    }
}

TEST(StockSums, QuantityPriceSumAndVat) {
    VatRules vat{true, 10, 20, 3};
    StockLineTexts line{QStringLiteral("12,5"), QStringLiteral("40"), QString(), QString()};
    CalcVatSumsFromPrice(line, vat);
    EXPECT_EQ(line.sum, QStringLiteral("500"));
    EXPECT_EQ(line.sumWithVat, QStringLiteral("550"));
    line.sum = QStringLiteral("510");
    CalcVatSumsFromSum(line, vat);
    EXPECT_EQ(line.price, QStringLiteral("40,8"));
    EXPECT_EQ(line.sumWithVat, QStringLiteral("561"));

    // A product without a rate of its own takes the general one.
    StockLineTexts general{QStringLiteral("1"), QStringLiteral("100"), QString(), QString()};
    CalcVatSumsFromPrice(general, {true, 0, 20, 3});
    EXPECT_EQ(general.sumWithVat, QStringLiteral("120"));

    // No VAT charged: the sum with VAT is the sum's text as it stands.
    StockLineTexts free{QStringLiteral("3"), QStringLiteral("0,3333"), QString(), QString()};
    CalcVatSumsFromPrice(free, {false, 10, 20, 3});
    EXPECT_EQ(free.sum, QStringLiteral("1"));
    EXPECT_EQ(free.sumWithVat, QStringLiteral("1"));
    free.sum = QStringLiteral("1,000");
    CalcVatSumsFromSum(free, {false, 10, 20, 3});
    EXPECT_EQ(free.sumWithVat, QStringLiteral("1,000"));

    // No price: the sum stays, its VAT reads 0. No quantity: the price stays.
    StockLineTexts noPrice{QStringLiteral("5"), QString(), QStringLiteral("77"),
                           QStringLiteral("9")};
    CalcVatSumsFromPrice(noPrice, vat);
    EXPECT_EQ(noPrice.sum, QStringLiteral("77"));
    EXPECT_EQ(noPrice.sumWithVat, QStringLiteral("0"));
    StockLineTexts noQuantity{QString(), QStringLiteral("12"), QStringLiteral("50"), QString()};
    CalcVatSumsFromSum(noQuantity, vat);
    EXPECT_EQ(noQuantity.price, QStringLiteral("12"));
    EXPECT_EQ(noQuantity.sumWithVat, QStringLiteral("55"));

    // An order line has no sum with VAT: only the price follows the sum.
    StockLineTexts order{QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("10"),
                         std::nullopt};
    CalcVatSumsFromSum(order, vat);
    EXPECT_EQ(order.price, QStringLiteral("2,5"));
    EXPECT_FALSE(order.sumWithVat);
}

TEST(RequirementQuantities, PartnerOfAChangedQuantity) {
    TempDataFolder settings; // the rounding setting is unset: 3 decimals
    struct Case {
        int changed;
        double v, koef;
        int eaters;
        int digits;
        double partner;
    };
    const Case cases[] = {
        {1, 40, 1000, 25, 3, 1},      // 40 g × 25 eaters in kilograms
        {2, 1.5, 1000, 25, 3, 60},    // 1,5 kg over 25 eaters
        {1, 40, 150, 25, 0, 7},       // 6,67 pieces of 150 g, whole pieces: up
        {4, 0.4, 1000, 1, 3, 0.0004}, // a total too small for 3 decimals keeps more
        {5, 2, 1000, 40, 2, 50},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PartnerValue(c.changed, c.v, c.koef, c.eaters, c.digits).value(),
                         c.partner)
            << c.changed << " " << c.v;
    EXPECT_FALSE(PartnerValue(1, 40, 0, 25, 3));
    EXPECT_EQ(PartnerField(1), 2);
    EXPECT_EQ(PartnerField(5), 4);
    EXPECT_EQ(PartnerField(3), -1);

    EXPECT_EQ(EatersOfRow({40, 1, 0, 0, 1000, {}}), 25);
    EXPECT_EQ(EatersOfRow({0, 1, 0, 0, 1000, {}}), 0);
    EXPECT_ANY_THROW(EatersOfRow({1, 100, 0, 0, 1000, {}}));

    EXPECT_EQ(DigitsOfRule(db::Value(0)), 3);
    EXPECT_EQ(DigitsOfRule(db::Value()), 3);
    EXPECT_EQ(DigitsOfRule(db::Value(1)), 0);
    EXPECT_EQ(DigitsOfRule(db::Value(3)), 2);
}

TEST(RequirementQuantities, EveryTypeOfEaterTogether) {
    TempDataFolder settings;
    // 20 eaters of 30 g in kilograms (rule 0), 10 eaters of 20 g in pieces of 50 g (whole).
    const std::vector<RequirementRow> rows{{30, 0.6, 25, 0.5, 1000, db::Value(0)},
                                           {20, 4, 20, 4, 50, db::Value(1)}};
    const auto shares = BuildShares(rows, {50, 4.6, 45, 0});
    EXPECT_EQ(shares[0], (std::vector<double>{60, 40}));
    EXPECT_EQ(shares[1], (std::vector<double>{13.04348, 86.95652}));
    EXPECT_EQ(shares[2], (std::vector<double>{55.55556, 44.44444}));
    EXPECT_TRUE(shares[3].empty());
    // 55 g in all: 33 g for 20 eaters (0,66 kg) and 22 g for 10 (4,4 pieces, so 5).
    EXPECT_DOUBLE_EQ(SpreadTotal(1, 55, rows, shares[0]), 5.66);
    // A row without a share adds nothing.
    EXPECT_DOUBLE_EQ(SpreadTotal(1, 55, rows, {60}), 0.66);
    // Back from the total: each row's share of 4,6 over its eaters.
    EXPECT_DOUBLE_EQ(SpreadTotal(2, 4.6, rows, shares[1]), 30 + 20);
}

TEST(ShelfLife, SellByDateFromTheProductionDate) {
    const QDate made(2026, 3, 15);
    struct Case {
        db::Value n;
        int unit;
        std::optional<QDate> expiry;
    };
    const Case cases[] = {
        {2, 2, QDate(2026, 3, 17)}, {2, 3, QDate(2026, 3, 29)},     {3, 4, QDate(2026, 6, 15)},
        {1, 5, QDate(2027, 3, 15)}, {30, 1, QDate(2026, 3, 16)},    {12, 1, QDate(2026, 3, 15)},
        {2, 7, std::nullopt},       {db::Value(), 2, std::nullopt}, {2, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpiryDate(made, c.n, db::Value(c.unit)), c.expiry)
            << c.n.toString().toStdString() << " unit " << c.unit;
    // Months by the calendar: the end of January plus one month is the end of February.
    EXPECT_EQ(ExpiryDate(QDate(2026, 1, 31), 1, db::Value(4)), QDate(2026, 2, 28));
}

TEST(EditorLists, DayMenuTypesTakeWholeNumbersOnly) {
    const core::ListCondition two = DayMenuTypesCondition(QStringLiteral("3*1/5*2"));
    EXPECT_EQ(two.sql(), QStringLiteral(" AND (\"id_type_menu\"=? OR \"id_type_menu\"=?)"));
    EXPECT_EQ(two.params(), (db::Params{3LL, 5LL}));
    // Parts without a star, and ids that are no whole numbers, add nothing.
    const core::ListCondition odd =
        DayMenuTypesCondition(QStringLiteral("x*3/7/12*a/1 or 1=1*4/2.5*1"));
    EXPECT_EQ(odd.params(), (db::Params{12LL}));
    EXPECT_TRUE(DayMenuTypesCondition(QString()).isEmpty());
    EXPECT_TRUE(DayMenuTypesCondition(QStringLiteral("abc")).params().empty());
}

TEST(EditorLists, RepeatedNamesAreNumberedOnce) {
    QStringList names{QStringLiteral("Молоко"), QStringLiteral("Сахар"), QStringLiteral("Молоко"),
                      QStringLiteral("Молоко"), QStringLiteral("Яйцо [1]")};
    NumberRepeatedNames(names);
    const QStringList numbered{QStringLiteral("Молоко [1]"), QStringLiteral("Сахар"),
                               QStringLiteral("Молоко [2]"), QStringLiteral("Молоко [3]"),
                               QStringLiteral("Яйцо [1]")};
    EXPECT_EQ(names, numbered);
    NumberRepeatedNames(names);
    EXPECT_EQ(names, numbered);
}

TEST(EditorValues, StoredValuesAsFieldsReadThem) {
    EXPECT_EQ(WholeNumberAfterZero(db::Value()), 0);
    EXPECT_EQ(WholeNumberAfterZero(db::Value(5)), 5);
    EXPECT_EQ(WholeNumberAfterZero(db::Value(QStringLiteral("7"))), 7);
    EXPECT_EQ(WholeNumberAfterZero(db::Value(2.5)), 2);
    EXPECT_FALSE(WholeNumberAfterZero(db::Value(QStringLiteral("Молоко"))));
    EXPECT_FALSE(WholeNumberAfterZero(db::Value(-1)));
    EXPECT_EQ(FieldText(db::Value(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(FieldText(db::Value()), QString());
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("1 000,5")), 1000.5);
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(StoredTime(db::Value(QStringLiteral("2026-03-15 12:30:00"))), QTime(12, 30));
    EXPECT_EQ(StoredTime(db::Value(QStringLiteral("08:05:00"))), QTime(8, 5));
    EXPECT_FALSE(StoredTime(db::Value()));
}
