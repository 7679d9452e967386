// The stock an automatic order starts from, and the comparison of a set-up's demand with it.
#include "autoordertest.h"

#include "stock/autoordercompare.h"
#include "stock/autoorderstock.h"
#include "vb/clock.h"

namespace {

class AutoOrderStockTest : public AutoOrderTest {
protected:
    // Storage, unit factor and product to the base-unit stock of VREM_OS.
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, double> stockRows() {
        // Every row written must have its exhausted flag (bolll) at 0.
        std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, double> out;
        for (const auto& r :
             db().query(QStringLiteral("SELECT idss, koef, pid, osted, bolll FROM VREM_OS"))) {
            EXPECT_EQ(r.at(4).toInt64(), 0);
            out[{r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toInt64()}] = r.at(3).toDouble();
        }
        return out;
    }
    // Writes one VREM_OS row directly, so a comparison can start from chosen stock without booking
    // any batches.
    void stockRow(std::int64_t product, std::int64_t store, double grams, int factor,
                  bool exhausted = false) {
        add(QStringLiteral("VREM_OS"), {{QStringLiteral("pid"), Id(product)},
                                        {QStringLiteral("idss"), Id(store)},
                                        {QStringLiteral("pname"), QStringLiteral("п")},
                                        {QStringLiteral("osted"), grams},
                                        {QStringLiteral("bolll"), db::Value::fromBool(exhausted)},
                                        {QStringLiteral("koef"), factor}});
    }
    // Writes one demand row of quantity in unitId with the given factor; a store of 0 is used by
    // the tests for demand across all storages.
    void demand(std::int64_t product, double quantity, int factor, std::int64_t unitId,
                std::int64_t store) {
        add(QStringLiteral("VREM_TAB_KOL"), {{QStringLiteral("pid"), Id(product)},
                                             {QStringLiteral("pname"), QStringLiteral("п")},
                                             {QStringLiteral("kol"), quantity},
                                             {QStringLiteral("koef"), factor},
                                             {QStringLiteral("eid"), Id(unitId)},
                                             {QStringLiteral("idss_verm"), Id(store)}});
    }
    std::vector<std::tuple<std::int64_t, std::int64_t, double>> shortages() {
        // The order lines in insertion order, IDVR.
        std::vector<std::tuple<std::int64_t, std::int64_t, double>> out;
        for (const auto& r : db().query(
                 QStringLiteral("SELECT id_product, idss, quantity FROM VREM_TAB ORDER BY IDVR")))
            out.emplace_back(r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toDouble());
        return out;
    }
    // The stock rows of a product: storage, factor, grams, exhausted; by key.
    std::vector<std::tuple<std::int64_t, std::int64_t, double, bool>> stockOf(std::int64_t p) {
        std::vector<std::tuple<std::int64_t, std::int64_t, double, bool>> out;
        for (const auto& r :
             db().query(QStringLiteral("SELECT idss, koef, osted, bolll FROM VREM_OS "
                                       "WHERE pid=? ORDER BY IDosvrem"),
                        {Id(p)}))
            out.emplace_back(r.at(0).toInt64(), r.at(1).toInt64(), r.at(2).toDouble(),
                             r.at(3).toInt64() != 0);
        return out;
    }
};

TEST_F(AutoOrderStockTest, StockAtTodayCountsPostedBatchesPerStorageUnitAndProduct) {
    // Carrot in kg at storeA: the opening 5 plus the flagged 10 less its flagged expense of 12
    // gives 3 kg, written as 3000 at factor 1000. The receipt flagged false, the unflagged expense
    // of 3 and entries dated after today are left out.
    ASSERT_EQ(vb::Clock::today(), QDate(2026, 3, 15));
    const auto carrot = productWithRule(QStringLiteral("Морковь"), kg, 3);
    const auto salt = productWithRule(QStringLiteral("Соль"), g, 3);
    const auto sugar = productWithRule(QStringLiteral("Сахар"), g, db::Value());
    const auto flour = productWithRule(QStringLiteral("Мука"), g, 1);
    opening(carrot, storeA, kg, 5, 40, std::nullopt); // counts from 1990
    batch(carrot, receipt(QDate(2026, 3, 1), false), storeA, kg, 7, 40);
    batch(carrot, receipt(QDate(2026, 3, 16), true), storeA, kg, 4, 40);
    const auto overdrawn = batch(carrot, receipt(QDate(2026, 3, 1), true), storeA, kg, 10, 40);
    expense(overdrawn, 12, QDate(2026, 3, 2), true);
    expense(overdrawn, 3, QDate(2026, 3, 2), false);
    writeOff(overdrawn, 1, QDate(2026, 3, 16), true);
    // Grams of the same product are kept under their own factor 1 key as 500.
    batch(carrot, receipt(QDate(2026, 3, 1), true), storeA, g, 500, 0.05);
    const auto inB = batch(carrot, receipt(QDate(2026, 3, 1), true), storeB, kg, 2, 40);
    // At storeB, 2 received less 2 spent leaves 0, and the row is still written.
    expense(inB, 2, QDate(2026, 3, 3), true);
    // Salt rule 3 rounds 0.125 to 0.12, sugar without a rule keeps 0.125, and flour rule 1 rounds
    // it to 0.
    opening(salt, storeA, g, 0.125, 1, std::nullopt);
    opening(sugar, storeA, g, 0.125, 1, std::nullopt);
    opening(flour, storeA, g, 0.125, 1, std::nullopt);
    // This row is not in the expected result, so writing the stock replaces the table's earlier
    // contents.
    db().execute(QStringLiteral("INSERT INTO VREM_OS (pid, osted) VALUES (1, 99)"));

    stock::WriteStockAtDate(db(), vb::Clock::today());
    const decltype(stockRows()) expected = {
        {{storeA, 1000, carrot}, 3000}, {{storeA, 1, carrot}, 500},  {{storeB, 1000, carrot}, 0},
        {{storeA, 1, salt}, 0.12},      {{storeA, 1, sugar}, 0.125}, {{storeA, 1, flour}, 0},
    };
    EXPECT_EQ(stockRows(), expected);
}

TEST_F(AutoOrderStockTest, ComparisonOrdersWhatTheStockDoesNotCoverAndBooksTheRest) {
    const auto p = productWithRule(QStringLiteral("Крупа"), kg, 3);
    const struct {
        std::optional<double> stockGrams; // none: no stock row
        double need;                      // kg
        std::optional<double> shortage;
        double leftGrams;
        bool exhausted;
    } cases[] = {
        {std::nullopt, 2, 2, -2000, true},
        {2000, 2, std::nullopt, 0, false},
        {5000, 2, std::nullopt, 3000, false},
        {1500, 2, 0.5, -500, true},
    };
    for (const auto& c : cases) {
        // The working tables are emptied for each case, since comparisons add to them.
        db().execute(QStringLiteral("DELETE FROM VREM_OS"));
        db().execute(QStringLiteral("DELETE FROM VREM_TAB"));
        db().execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
        if (c.stockGrams)
            stockRow(p, storeA, *c.stockGrams, 1000);
        demand(p, c.need, 1000, kg, storeA);
        stock::CompareDemandWithStock(db(), storeA, storeA);
        const auto lines = shortages();
        if (c.shortage) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], std::make_tuple(p, storeA, *c.shortage));
        } else {
            EXPECT_TRUE(lines.empty());
        }
        const auto left = stockOf(p);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], std::make_tuple(storeA, std::int64_t{1000}, c.leftGrams, c.exhausted));
    }
}

TEST_F(AutoOrderStockTest, OnlyStockOfTheDemandsUnitAndStorageCounts) {
    const auto p = productWithRule(QStringLiteral("Крупа"), kg, 3);
    // The 900 g row (factor 1) and the storeB row do not match the demand's factor 1000 at storeA,
    // so the whole 2 kg is short.
    stockRow(p, storeA, 900, 1);     // grams: another unit
    stockRow(p, storeB, 4000, 1000); // another storage
    demand(p, 2, 1000, kg, storeA);
    stock::CompareDemandWithStock(db(), storeA, storeA);
    EXPECT_EQ(shortages(), (decltype(shortages()){{p, storeA, 2}}));
    // The grams keep their stock; the demand's unit gets a row of its own, exhausted.
    EXPECT_EQ(stockOf(p), (decltype(stockOf(p)){{storeA, 1, 900, false},
                                                {storeB, 1000, 4000, false},
                                                {storeA, 1000, -2000, true}}));
}

TEST_F(AutoOrderStockTest, AllStoragesCountTogetherAndNoStockCountsTwice) {
    const auto p = productWithRule(QStringLiteral("Крупа"), kg, 3);
    stockRow(p, storeA, 1000, 1000);
    stockRow(p, storeB, 3000, 1000);
    stockRow(p, storeA, 700, 1);
    // The first set-up takes 3 of the 4 kg of both storages.
    demand(p, 3, 1000, kg, 0);
    stock::CompareDemandWithStock(db(), 0, 0);
    EXPECT_TRUE(shortages().empty());
    // The 3 kg all came out of the storeB row, leaving storeA's 1000 g.
    EXPECT_EQ(stockOf(p),
              (decltype(stockOf(p)){
                  {storeA, 1000, 1000, false}, {storeB, 1000, 0, false}, {storeA, 1, 700, false}}));
    // The second needs 2: 1 is short, and the stock is exhausted.
    db().execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    demand(p, 2, 1000, kg, 0);
    // Only storeA's 1000 g is left against 2 kg, so 1 kg is short; VREM_TAB is not emptied between
    // calls, so its lines build up.
    stock::CompareDemandWithStock(db(), 0, 0);
    EXPECT_EQ(shortages(), (decltype(shortages()){{p, 0, 1}}));
    // The third finds nothing left and orders its whole demand.
    db().execute(QStringLiteral("DELETE FROM VREM_TAB_KOL"));
    demand(p, 0.5, 1000, kg, 0);
    stock::CompareDemandWithStock(db(), 0, 0);
    // The third call adds its 0.5 kg after the earlier line of 1, and the shortage lines carry
    // storage 0.
    EXPECT_EQ(shortages(), (decltype(shortages()){{p, 0, 1}, {p, 0, 0.5}}));
    // The grams were never touched.
    EXPECT_EQ(std::get<2>(stockOf(p)[2]), 700);
}

} // namespace
