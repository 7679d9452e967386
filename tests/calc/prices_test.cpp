#include "kitchenfixture.h"

#include "calc/calculation.h"
#include "calc/documentsum.h"
#include "calc/prices.h"
#include "calc/quantities.h"
#include "db/transaction.h"

using namespace calc;

namespace {

class PricesTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        litre = unit(1000);
        milk = product(QStringLiteral("Молоко"), litre, 55);
        flour = product(QStringLiteral("Мука"), litre, 20);
        sugar = product(QStringLiteral("Сахар"), litre, 70);
        salt = product(QStringLiteral("Соль"), litre, 10);
        const auto march1 = receipt(QDate(2026, 3, 1), true);
        batch(milk, march1, 50, litre);
        batch(milk, march1, 60, litre); // same date: the higher price wins
        batch(milk, receipt(QDate(2026, 3, 10), false), 100, litre); // a draft
        batch(milk, receipt(QDate(2026, 3, 16), true), 70, litre);   // after the day
        openingBalance(flour, 25, litre, QDate(2026, 2, 1));
        batch(flour, receipt(QDate(2026, 3, 15), true), 30, litre); // on the day itself
        openingBalance(sugar, 45, litre, std::nullopt);             // as of 1 January 1990
    }
    std::int64_t litre = 0, milk = 0, flour = 0, sugar = 0, salt = 0;
};

TEST_F(PricesTest, LastDeliveryPriceChain) {
    auto prices = LastDeliveryPricesPerGram(database(), QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(prices.at(milk), 0.06);
    EXPECT_DOUBLE_EQ(prices.at(flour), 0.03);
    EXPECT_DOUBLE_EQ(prices.at(sugar), 0.045);
    EXPECT_FALSE(prices.contains(salt));
    prices = LastDeliveryPricesPerGram(database(), QDate(2026, 3, 16), {milk, flour});
    EXPECT_DOUBLE_EQ(prices.at(milk), 0.07);
    EXPECT_EQ(prices.size(), 2u);
    prices = LastDeliveryPricesPerGram(database(), QDate(2026, 2, 28));
    EXPECT_DOUBLE_EQ(prices.at(flour), 0.025);
    EXPECT_FALSE(prices.contains(milk));
}

// Asked for by product, the receipts of the last year price the products delivered in them,
// and only the others are looked for further back; a later batch of its own still counts, and
// the receipts of another store stay out when a store is asked for.
TEST_F(PricesTest, LastDeliveryOverTheYearsAndByStore) {
    const QDate day(2026, 3, 15);
    const auto oil = product(QStringLiteral("Масло"), litre, 0);
    const auto rice = product(QStringLiteral("Рис"), litre, 0);
    const auto tea = product(QStringLiteral("Чай"), litre, 0);
    batch(oil, receipt(day.addYears(-3), true), 90, litre);
    batch(oil, receipt(day.addYears(-5), true), 95, litre);
    const auto riceOld = batch(rice, receipt(day.addYears(-3), true), 99, litre);
    const auto riceNew = batch(rice, receipt(day.addDays(-20), true), 40, litre);
    batch(tea, receipt(day.addDays(-40), true), 80, litre);
    openingBalance(tea, 85, litre, day.addDays(-10));
    for (const auto& [batchId, store] : {std::pair{riceOld, 1}, std::pair{riceNew, 2}})
        database().execute(QStringLiteral("UPDATE storage SET IDSS=? WHERE id=?"),
                           {store, db::Value(batchId)});
    const std::vector<std::int64_t> asked{oil, rice, tea, milk, flour, salt};
    auto prices = LastDeliveryPricesPerGram(database(), day, asked);
    EXPECT_DOUBLE_EQ(prices.at(oil), 0.09);
    EXPECT_DOUBLE_EQ(prices.at(rice), 0.04);
    EXPECT_DOUBLE_EQ(prices.at(tea), 0.085);
    EXPECT_DOUBLE_EQ(prices.at(milk), 0.06);
    EXPECT_DOUBLE_EQ(prices.at(flour), 0.03);
    EXPECT_FALSE(prices.contains(salt));
    prices = LastDeliveryPricesPerGram(database(), day, asked, 1);
    EXPECT_DOUBLE_EQ(prices.at(rice), 0.099);
    EXPECT_EQ(prices.size(), 1u);
}

// The receipts of the last year are found by their dates: one on the span's first day and
// one with a time on the day itself count there, one the day before the span is found further
// back, and one of the next day does not count.
TEST_F(PricesTest, TheLastYearsReceiptsCountToItsEdgesAndWithTheirTimes) {
    const QDate day(2026, 3, 15);
    const QDate first = day.addDays(-366);
    const auto bean = product(QStringLiteral("Фасоль"), litre, 0);
    const auto corn = product(QStringLiteral("Кукуруза"), litre, 0);
    const auto pea = product(QStringLiteral("Горох"), litre, 0);
    batch(bean, receipt(first, true), 10, litre);
    batch(bean, receipt(first.addDays(-1), true), 20, litre);
    batch(corn, receipt(first.addDays(-1), true), 30, litre);
    const auto timed = receipt(day, true);
    database().execute(QStringLiteral("UPDATE receipt SET rdate=? WHERE id=?"),
                       {db::Value(QStringLiteral("2026-03-15 10:30:00")), db::Value(timed)});
    batch(pea, timed, 40, litre);
    batch(pea, receipt(day.addDays(1), true), 50, litre);
    const auto prices = LastDeliveryPricesPerGram(database(), day, {bean, corn, pea});
    EXPECT_DOUBLE_EQ(prices.at(bean), 0.01);
    EXPECT_DOUBLE_EQ(prices.at(corn), 0.03);
    EXPECT_DOUBLE_EQ(prices.at(pea), 0.04);
}

// A few products are looked up product by product, many through the receipts of the year,
// and all without a set: every way prices alike, also where a receipt entered later is dated
// earlier and where a batch has a status of its own.
TEST_F(PricesTest, FewManyAndAllProductsArePricedAlike) {
    const QDate day(2026, 3, 15);
    std::vector<std::int64_t> products;
    for (int k = 0; k < 70; ++k)
        products.push_back(product(QStringLiteral("Продукт %1").arg(k), litre, 0));
    const auto lately = receipt(day.addDays(-10), true);
    const auto older = receipt(day.addDays(-400), true);
    const auto enteredLater = receipt(day.addDays(-300), true);
    const auto enteredLaterBeforeTheYear = receipt(day.addDays(-500), true);
    for (std::size_t k = 0; k < products.size(); ++k) {
        const auto p = products[k];
        const double base = 10 + static_cast<double>(k);
        switch (k % 5) {
        case 0: // the later date wins over the later entry
            batch(p, enteredLater, base, litre);
            batch(p, lately, base + 5, litre);
            break;
        case 1: // delivered only before the year
            batch(p, older, base, litre);
            batch(p, enteredLaterBeforeTheYear, base + 1, litre);
            break;
        case 2: // a status of its own
            database().execute(QStringLiteral("UPDATE storage SET status=1 WHERE id=?"),
                               {db::Value(batch(p, enteredLater, base, litre))});
            break;
        case 3:
            batch(p, enteredLater, base, litre);
            break;
        default: // never delivered
            break;
        }
    }
    const auto all = LastDeliveryPricesPerGram(database(), day);
    const auto many = LastDeliveryPricesPerGram(database(), day, products);
    const std::vector<std::int64_t> some(products.begin(), products.begin() + 10);
    const auto few = LastDeliveryPricesPerGram(database(), day, some);
    for (std::size_t k = 0; k < products.size(); ++k) {
        const auto p = products[k];
        const double base = 10 + static_cast<double>(k);
        const std::optional<double> expected = k % 5 == 0   ? std::optional((base + 5) / 1000)
                                               : k % 5 == 1 ? std::optional(base / 1000)
                                               : k % 5 == 4 ? std::nullopt
                                                            : std::optional(base / 1000);
        for (const auto* prices : {&all, &many, &few}) {
            if (prices == &few && k >= some.size())
                continue;
            ASSERT_EQ(prices->contains(p), expected.has_value()) << k;
            if (expected) {
                EXPECT_DOUBLE_EQ(prices->at(p), *expected) << k;
            }
        }
    }
    EXPECT_EQ(few.size(), 8u);
}

TEST_F(PricesTest, PriceByLastDeliveryWithMarkups) {
    const auto porridge = card(QStringLiteral("Каша"), 0, 10);
    line(porridge, milk, 200, 190); // 500 g in a 250 g portion: 30 at 0.06
    line(porridge, salt, 2, 2);     // never delivered: adds nothing
    struct Case {
        bool markupOn;
        db::Value own;
        bool withoutMarkup;
        double expected;
    };
    const std::vector<Case> cases{{false, 10, false, 30},
                                  {true, 10, false, 33},
                                  {true, db::Value(), false, 36},
                                  {true, 10, true, 30}};
    for (const auto& c : cases) {
        settingsRow(false, c.markupOn, 20);
        database().execute(QStringLiteral("UPDATE card_recipes SET nacenka=?"), {c.own});
        EXPECT_DOUBLE_EQ(PriceByLastDelivery(porridge, 250, QDate(2026, 3, 15), c.withoutMarkup),
                         c.expected);
    }
}

TEST_F(PricesTest, RequirementLineCostFromCardAndFromRequirementLines) {
    const auto porridge = card(QStringLiteral("Каша"));
    const auto nestedCard = card(QStringLiteral("Заправка"));
    line(porridge, milk, 200, 190);
    nested(porridge, nestedCard, 10);
    line(nestedCard, sugar, 100, 100); // 25 g at 0.07
    EXPECT_DOUBLE_EQ(CalcRequirementLineCost(porridge, 250, true, QDate(2026, 3, 15)), 29.25);

    // The dish served at breakfast and lunch with equal lines counts its products once.
    for (int meal : {1, 2, 2})
        database().insert(QStringLiteral("MENUTR_POINT1"),
                          {{QStringLiteral("IDM1"), 7},
                           {QStringLiteral("id_card"), porridge},
                           {QStringLiteral("id_type_eating"), 3},
                           {QStringLiteral("id_eating"), meal},
                           {QStringLiteral("id_product"), meal == 1 ? milk : sugar},
                           {QStringLiteral("kol"), meal == 1 ? 100.0 : 12.345}});
    database().insert(QStringLiteral("MENUTR_POINT1"), {{QStringLiteral("IDM1"), 7},
                                                        {QStringLiteral("id_card"), porridge},
                                                        {QStringLiteral("id_type_eating"), 3},
                                                        {QStringLiteral("id_product"), milk},
                                                        {QStringLiteral("kol"), 100.0}});
    const RequirementSource source{7, 3, true};
    // 100 g milk at 0.055 = 5.5; 12.345 g sugar at 0.07 = 0.86415 -> 0.864.
    EXPECT_DOUBLE_EQ(CalcRequirementLineCost(porridge, 0, true, QDate(2026, 3, 15), &source),
                     6.364);
    // With seasonal losses on, neither line nor sum is rounded: 55 x 0.1 + 70 x 0.012345.
    settingsRow(true, false);
    EXPECT_NEAR(CalcRequirementLineCost(porridge, 0, true, QDate(2026, 3, 15), &source), 6.36415,
                1e-12);
}

TEST_F(PricesTest, SeasonalRequirementLineCostWorksOnTheProductsOwnUnit) {
    const auto kg = unit(1000);
    const auto potato = product(QStringLiteral("Картофель"), kg, 45.2);
    season(potato, 7, 7, 20); // the lowest loss
    season(potato, 0, 1, 35);
    season(potato, 2, 6, 40);
    const auto badUnit = product(QStringLiteral("Дрожжи"), unit(0), 10);
    const auto mash = card(QStringLiteral("Пюре"));
    line(mash, potato, 200, 150); // 500 g in a 250 g portion
    line(mash, milk, 30.5, 30.5); // 76.25 g, no seasonal periods
    line(mash, badUnit, 4, 4);    // a factor of 0: left out
    line(mash, salt, 1, 1);
    database().execute(QStringLiteral("UPDATE products SET plpris=NULL WHERE id=?"), {salt});
    struct Case {
        const char* what;
        bool option, flag;
        double expected;
    };
    const std::vector<Case> cases{
        // 0.5 kg at 35 % in January: 80 x 0.5 / 65 = 0.615 -> 0.62 kg at 45.2 = 28.024;
        // milk 0.07625 l at 55 = 4.19375; the sum is not rounded.
        {"seasonal", true, true, 32.21775},
        // 500 g at 0.0452 = 22.6; 76.25 g at 0.055 = 4.19375 -> 4.194.
        {"option off", false, true, 26.794},
        {"flag clear", true, false, 26.794},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settingsRow(c.option, false);
        EXPECT_NEAR(CalcRequirementLineCost(mash, 250, c.flag, QDate(2026, 1, 20)), c.expected,
                    1e-12);
    }
}

// A card whose expansion has 300,000 lines: 300 products under three levels of ten nested
// lines each. Every product is read and priced with one bound value for the whole set.
TEST_F(PricesTest, HugeExpansionIsCountedWhole) {
    const auto kg = unit(1000);
    std::int64_t below = 0;
    {
        db::Transaction transaction(database());
        const auto r = receipt(QDate(2026, 3, 1), true);
        below = card(QStringLiteral("Ассорти"));
        for (int i = 0; i < 300; ++i) {
            const auto p = product(QStringLiteral("Специя %1").arg(i), kg, 1000);
            batch(p, r, 1000, kg);
            line(below, p, 1, 1);
        }
        for (int level = 1; level <= 3; ++level) {
            const auto above = card(QStringLiteral("Уровень %1").arg(level));
            for (int i = 0; i < 10; ++i)
                nested(above, below, 10);
            below = above;
        }
        transaction.commit();
    }
    const auto eaters = eaterType();
    output(below, eaters, 1000);
    // 1,000 g of the top dish hand 100, 10 and 1 g down: each line is 0.01 g at 1 per gram.
    Calculation calc(database());
    EXPECT_EQ(ExpandCard(calc, below, 1000, below).size(), 300000u);
    EXPECT_NEAR(PriceByLastDelivery(calc, below, 1000, QDate(2026, 3, 15), true), 3000, 1e-6);
    EXPECT_NEAR(CalcRequirementLineCost(calc, below, 1000, false, QDate(2026, 3, 15)), 3000, 1e-6);
    const auto products = CardOutputProducts(calc, below, eaters, 1);
    ASSERT_EQ(products.size(), 300u);
    EXPECT_NEAR(products.front().grossPerPortion, 10, 1e-9); // 1,000 lines of 0.01 g
    EXPECT_TRUE(calc.report().isEmpty());
}

TEST_F(PricesTest, DocumentSums) {
    const auto kg = unit(1000);
    const auto r = receipt(QDate(2026, 3, 1), true);
    const auto b1 = batch(milk, r, 40, kg, 2.5);
    batch(flour, r, 7.35, kg, 10);
    UpdateDocumentSum(documentmode::Receipt, r);
    EXPECT_DOUBLE_EQ(field(QStringLiteral("receipt"), r, QStringLiteral("sum")).toDouble(), 173.5);

    const auto cheap = batch(salt, r, 55.5, kg);
    const auto expense = database().insert(QStringLiteral("expence_docum"),
                                           {{QStringLiteral("ddate"), "2026-03-02"}});
    database().insert(QStringLiteral("expense"), {{QStringLiteral("id_storage"), cheap},
                                                  {QStringLiteral("quantity"), 1.2},
                                                  {QStringLiteral("id_expence_docum"), expense}});
    UpdateDocumentSum(documentmode::Expense, expense);
    EXPECT_DOUBLE_EQ(
        field(QStringLiteral("expence_docum"), expense, QStringLiteral("sum")).toDouble(), 66.6);

    const auto writeOff =
        database().insert(QStringLiteral("spisanie"), {{QStringLiteral("sum"), 5}});
    UpdateDocumentSum(documentmode::WriteOff, writeOff);
    EXPECT_TRUE(field(QStringLiteral("spisanie"), writeOff, QStringLiteral("sum")).isNull());

    const auto order = database().insert(QStringLiteral("orders"), {{QStringLiteral("sum"), 1}});
    database().insert(QStringLiteral("order_point"), {{QStringLiteral("id_orders"), order},
                                                      {QStringLiteral("cost"), 12.34567},
                                                      {QStringLiteral("quantity"), 1}});
    UpdateDocumentSum(documentmode::SupplierOrder, order);
    EXPECT_DOUBLE_EQ(field(QStringLiteral("orders"), order, QStringLiteral("sum")).toDouble(),
                     12.346);

    const auto dayMenu =
        database().insert(QStringLiteral("day_menu"), {{QStringLiteral("sum"), 9}});
    UpdateDocumentSum(documentmode::DayMenu, dayMenu);
    EXPECT_EQ(field(QStringLiteral("day_menu"), dayMenu, QStringLiteral("sum")).toInt(), 9);
    (void)b1;
}

} // namespace
