// The one supplier order an automatic order writes from the shortages of its set-ups.
#include "autoordertest.h"

#include "stock/autoorderwrite.h"

namespace {

// Seeds VREM_TAB shortage rows and dated priced batches, the inputs from which these tests expect
// WriteSupplierOrder to build the order.
class AutoOrderWriteTest : public AutoOrderTest {
protected:
    // A store key of 0 marks a shortage for all storages; the order test expects such a line under
    // the lowest storage key.
    void shortage(std::int64_t product, std::int64_t unitId, std::int64_t store, double q) {
        add(QStringLiteral("VREM_TAB"), {{QStringLiteral("id_product"), Id(product)},
                                         {QStringLiteral("id_ed_izmer"), Id(unitId)},
                                         {QStringLiteral("quantity"), q},
                                         {QStringLiteral("idss"), Id(store)}});
    }
    // Receives one unit at cost on a posted receipt in storeA and sets rddate to the same date,
    // the date by which the latest batch is picked.
    std::int64_t pricedBatch(std::int64_t product, std::int64_t unitId, double cost,
                             const QDate& date) {
        const auto b = batch(product, receipt(date, true), storeA, unitId, 1, cost);
        db().execute(QStringLiteral("UPDATE storage SET rddate=? WHERE id=?"),
                     {db::Value::fromDate(date), Id(b)});
        return b;
    }
    const QDate today{2026, 3, 15};
};

TEST_F(AutoOrderWriteTest, NothingShortWritesNothing) {
    EXPECT_EQ(stock::WriteSupplierOrder(db(), {{menu, days[0]}}, today), 0);
    EXPECT_EQ(rows(QStringLiteral("orders")), 0);
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ")), 0);
}

TEST_F(AutoOrderWriteTest, ShortagesAreSummedRoundedPricedAndLinked) {
    // An existing order numbered 7 is why the new order is expected to be numbered 8.
    add(QStringLiteral("orders"),
        {{QStringLiteral("odate"), db::Value::fromDate(QDate(2026, 1, 9))},
         {QStringLiteral("№docum"), QStringLiteral("7")},
         {QStringLiteral("status"), 0}});
    const auto rice = productWithRule(QStringLiteral("Рис"), kg, 1, 80);
    const auto milk = productWithRule(QStringLiteral("Молоко"), kg, 1);
    const auto salt = productWithRule(QStringLiteral("Соль"), kg, 3);
    const auto oil = productWithRule(QStringLiteral("Масло"), kg, 0, 35);
    const auto eggs = productWithRule(QStringLiteral("Яйца"), kg, db::Value());
    const auto pieces = unit(QStringLiteral("шт"), 0);
    // Two set-ups short of rice in one storage, one for all storages.
    shortage(rice, kg, storeB, 1.2);
    // With the 1.2 row, the storeB rice rows sum to 2.0004, expected as one line of 2; the
    // storage-0 row of 0.5 is expected as a separate line of 1.
    shortage(rice, kg, storeB, 0.8004);
    shortage(rice, kg, 0, 0.5);
    shortage(milk, kg, storeB, 2.0006);
    shortage(salt, kg, storeB, 0.004);
    shortage(oil, kg, storeB, 1.23456);
    shortage(eggs, kg, storeB, 2.3);
    // The latest batch by its date counts, converted from grams to the line's kilograms; a
    // batch without a price or in a unit without a factor gives way to the planned price.
    pricedBatch(rice, kg, 40, QDate(2026, 3, 1));
    // This batch is the latest one, and 0.06 per gram times 1000 grams per kilogram gives the
    // expected rice price of 60.
    pricedBatch(rice, g, 0.06, QDate(2026, 3, 10));
    // A price of 0 and no planned price leave milk at cost 0.
    pricedBatch(milk, kg, 0, QDate(2026, 3, 10));
    // The pieces unit has factor 0, so oil falls back to its planned price of 35.
    pricedBatch(oil, pieces, 12, QDate(2026, 3, 10));
    pricedBatch(salt, kg, 15, QDate(2026, 3, 10));

    // A line for all storages goes to the storage of the lowest key.
    const auto lowest = db().scalar(QStringLiteral("SELECT min(IDSS) FROM storages")).toInt64();
    const auto order = stock::WriteSupplierOrder(db(), {{menu, days[3]}, {menu, days[8]}}, today);
    ASSERT_NE(order, 0);
    const auto head = db().queryFirst(
        QStringLiteral("SELECT odate, №docum, status, sum FROM orders WHERE id=?"), {Id(order)});
    EXPECT_EQ(head->at(0).toDate(), today);
    EXPECT_EQ(head->at(1).toString(), QStringLiteral("8"));
    EXPECT_EQ(head->at(2).toInt64(), -1);
    // Expected rounding: milk 2.0006 goes to 3, salt 0.004 is kept, oil 1.23456 goes to 1.235, and
    // eggs, whose rule is an empty db::Value, go from 2.3 to 3.
    const decltype(orderLines(order)) expected = {
        {{rice, kg, storeB}, {2, 60}},    {{rice, kg, lowest}, {1, 60}},
        {{milk, kg, storeB}, {3, 0}},     {{salt, kg, storeB}, {0.004, 15}},
        {{oil, kg, storeB}, {1.235, 35}}, {{eggs, kg, storeB}, {3, 0}},
    };
    EXPECT_EQ(orderLines(order).size(), expected.size());
    // With the sizes equal, finding every read key in expected means both maps hold the same keys.
    for (const auto& [key, line] : orderLines(order)) {
        ASSERT_TRUE(expected.count(key));
        EXPECT_DOUBLE_EQ(line.quantity, expected.at(key).quantity);
        EXPECT_NEAR(line.cost, expected.at(key).cost, 1e-4);
    }
    // The head sum is 120 for the storeB rice, 60 for the rice in the lowest storage, 0.06 for
    // salt and 43.225 for oil, 223.285 in all.
    EXPECT_NEAR(head->at(3).toDouble(), 2 * 60 + 60 + 0.004 * 15 + 1.235 * 35, 1e-2);
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ"), QStringLiteral("id_orders=? AND id_type_menu=?"),
                   {Id(order), Id(menu)}),
              2);
    // One ZAKAZ row links the order to each plan day of the set-ups.
    EXPECT_EQ(rows(QStringLiteral("ZAKAZ"), QStringLiteral("id_day=?"), {Id(days[8])}), 1);
}

// The trigger aborts every insert into ZAKAZ; the call must throw db::Error and leave neither an
// orders head nor any order_point line behind.
TEST_F(AutoOrderWriteTest, AFailingWriteLeavesNoOrderAtAll) {
    const auto rice = productWithRule(QStringLiteral("Рис"), kg, 1);
    shortage(rice, kg, storeA, 1);
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ZAKAZ "
                                "BEGIN SELECT RAISE(ABORT, 'диск полон'); END"));
    EXPECT_THROW(stock::WriteSupplierOrder(db(), {{menu, days[0]}}, today), db::Error);
    EXPECT_EQ(rows(QStringLiteral("orders")), 0);
    EXPECT_EQ(rows(QStringLiteral("order_point")), 0);
}

} // namespace
