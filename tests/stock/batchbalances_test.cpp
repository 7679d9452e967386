// What remains of the counted batches of a storage at the end of a day.
#include "bookfixture.h"

#include "stock/batchbalances.h"

#include <set>

namespace {

class BatchBalancesTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        store = storage(QStringLiteral("Овощной склад"));
        other = storage(QStringLiteral("Склад №2"));
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
    }
    // Batch key to remainder, for the storage at the day.
    std::map<std::int64_t, double> remainders(const QDate& day,
                                              const stock::BatchFilter& filter = {}) {
        std::map<std::int64_t, double> out;
        for (const auto& b : stock::CountedBatchRemainders(db(), store, day, filter))
            out[b.batchId] = b.remainder;
        return out;
    }
    std::int64_t store = 0, other = 0, kg = 0, carrot = 0;
};

TEST_F(BatchBalancesTest, CountedBatchesLoseTheirPostedExpensesAndWriteOffsUpToTheDay) {
    const QDate day(2026, 3, 10);
    // An opening balance without a date counts from 1990 on.
    const auto opening = this->opening(carrot, store, kg, 5, 40, std::nullopt);
    const auto dated = this->opening(carrot, store, kg, 3, 40, QDate(2026, 3, 11));
    const auto posted = batch(carrot, receipt(QDate(2026, 3, 1), true), store, kg, 10, 45);
    const auto draft = batch(carrot, receipt(QDate(2026, 3, 1), false), store, kg, 7, 45);
    const auto later = batch(carrot, receipt(QDate(2026, 3, 11), true), store, kg, 4, 45);
    const auto elsewhere = batch(carrot, receipt(QDate(2026, 3, 1), true), other, kg, 9, 45);
    const auto usedUp = batch(carrot, receipt(QDate(2026, 2, 1), true), store, kg, 2, 45);
    expense(posted, 3, QDate(2026, 3, 10), true);   // on the day itself: counts
    expense(posted, 1.5, QDate(2026, 3, 5), false); // a draft: never
    expense(posted, 2, QDate(2026, 3, 11), true);   // after the day
    writeOff(posted, 0.5, QDate(2026, 3, 9), true);
    writeOff(posted, 1, QDate(2026, 3, 12), true); // after the day
    writeOff(opening, 1, QDate(1995, 1, 1), true);
    expense(usedUp, 2, QDate(2026, 2, 2), true);
    expense(elsewhere, 1, QDate(2026, 3, 2), true);

    const auto at = remainders(day);
    EXPECT_EQ(at, (std::map<std::int64_t, double>{{opening, 4}, {posted, 6.5}, {usedUp, 0}}));
    EXPECT_FALSE(at.count(draft));
    EXPECT_FALSE(at.count(dated));
    EXPECT_FALSE(at.count(later));
    EXPECT_FALSE(at.count(elsewhere));

    const auto next = remainders(QDate(2026, 3, 12));
    EXPECT_EQ(next.at(posted), 3.5);
    EXPECT_EQ(next.at(dated), 3);
    EXPECT_EQ(next.at(later), 4);
    // Far back only the opening balance without a date is there, untouched.
    EXPECT_EQ(remainders(QDate(1991, 1, 1)), (std::map<std::int64_t, double>{{opening, 5}}));
}

TEST_F(BatchBalancesTest, MoreTakenThanReceivedGoesBelowZeroAndNegativeSumsTakeNothing) {
    const auto b = batch(carrot, receipt(QDate(2026, 3, 1), true), store, kg, 2, 45);
    expense(b, 3, QDate(2026, 3, 2), true);
    writeOff(b, -4, QDate(2026, 3, 2), true);
    EXPECT_EQ(remainders(QDate(2026, 3, 3)).at(b), -1);
}

TEST_F(BatchBalancesTest, ANarrowedReadKeepsOneProductInOneUnit) {
    const auto g = unit(QStringLiteral("г"), 1);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto r = receipt(QDate(2026, 3, 1), true);
    const auto inKg = batch(carrot, r, store, kg, 1, 45);
    batch(carrot, r, store, g, 500, 0.05);
    batch(beet, r, store, kg, 2, 30);
    EXPECT_EQ(remainders(QDate(2026, 3, 2), stock::BatchFilter::ofProduct(carrot, kg)),
              (std::map<std::int64_t, double>{{inKg, 1}}));
    EXPECT_EQ(remainders(QDate(2026, 3, 2), stock::BatchFilter::ofProduct(carrot)).size(), 2u);
}

} // namespace

#include "core/dbhelpers.h"
#include "database/createorupgrade.h"
#include "db/schemainfo.h"

namespace {

TEST_F(BatchBalancesTest, AFileWithoutTheIndexOfExpensesByBatchGetsItWhenOpened) {
    const auto hasIndex = [this] {
        for (const auto& i : db::tableIndexes(db(), QStringLiteral("expense")))
            if (i.name == QLatin1String("id_storage_docum"))
                return i.fields == QStringList({"id_storage", "id_expence_docum", "quantity"});
        return false;
    };
    EXPECT_TRUE(hasIndex());
    db().execute(QStringLiteral("DROP INDEX expense_id_storage_docum"));
    const QString path = db().path();
    core::CloseDatabase();
    EXPECT_TRUE(database::CreateOrUpgradeDatabase(path, false));
    core::SetCurrentDatabase(db::Database::open(path));
    EXPECT_TRUE(hasIndex());
}

} // namespace

namespace {

TEST_F(BatchBalancesTest, ProductTotalsAndBatchesWithoutAStorage) {
    const auto g = unit(QStringLiteral("г"), 1);
    const auto r = receipt(QDate(2026, 3, 1), true);
    batch(carrot, r, store, kg, 1.5, 45);
    batch(carrot, r, store, g, 500, 0.05);
    const auto lost = batch(carrot, r, other + 10, kg, 2, 45);
    const auto totals = stock::ProductRemainders(db(), store, QDate(2026, 3, 2));
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_DOUBLE_EQ(totals[0].grams, 2000);
    EXPECT_DOUBLE_EQ(totals[0].inOwnUnit, 2);

    stock::BatchFilter every;
    every.withoutStorage = true;
    std::set<std::int64_t> seen;
    for (const auto& b :
         stock::CountedBatchRemainders(db(), stock::AnyStorage, QDate(2026, 3, 2), every))
        seen.insert(b.batchId);
    EXPECT_TRUE(seen.count(lost));
    seen.clear();
    for (const auto& b : stock::CountedBatchRemainders(db(), stock::AnyStorage, QDate(2026, 3, 2)))
        seen.insert(b.batchId);
    EXPECT_FALSE(seen.count(lost));
}

} // namespace
