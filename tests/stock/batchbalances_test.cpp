// What remains of the counted batches of a storage at the end of a day.
#include "bookfixture.h"

#include "stock/batchbalances.h"

#include <set>

namespace {

// Gives each test two storages, a kilogram unit of factor 1000 and carrots counted in kilograms.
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
        // Reads only store; a batch returned twice would keep its last remainder in the map.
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
    // Written off in 1995, after the 1990 start, so it counts against the undated opening balance.
    writeOff(opening, 1, QDate(1995, 1, 1), true);
    expense(usedUp, 2, QDate(2026, 2, 2), true);
    expense(elsewhere, 1, QDate(2026, 3, 2), true);

    const auto at = remainders(day);
    // The opening balance is 5 - 1 = 4; posted is 10 - 3 - 0.5 = 6.5, leaving out the draft and
    // the later lines; usedUp at 2 - 2 = 0 is still listed.
    EXPECT_EQ(at, (std::map<std::int64_t, double>{{opening, 4}, {posted, 6.5}, {usedUp, 0}}));
    // The draft receipt, the opening dated the 11th, the receipt of the 11th and the other
    // storage's batch are all absent on the 10th.
    EXPECT_FALSE(at.count(draft));
    EXPECT_FALSE(at.count(dated));
    EXPECT_FALSE(at.count(later));
    EXPECT_FALSE(at.count(elsewhere));

    const auto next = remainders(QDate(2026, 3, 12));
    // By the 12th, posted also loses 2 and 1, so 10 - 3 - 0.5 - 2 - 1 = 3.5, and the dated opening
    // and the later receipt now count whole.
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
    // The expense of 3 takes 2 down to -1, and the write-off of -4 adds nothing back.
    EXPECT_EQ(remainders(QDate(2026, 3, 3)).at(b), -1);
}

// The wide read meets lines with their documents itself: a posted document of any key counts,
// a line of no document or of a document that is gone does not, whatever the batch.
TEST_F(BatchBalancesTest, LinesCountByTheirPostedDocumentWhateverItsKey) {
    const auto b = batch(carrot, receipt(QDate(2026, 3, 1), true), store, kg, 10, 45);
    // Inserts an expense document with a chosen key; in these tests status -1 counts as posted and
    // 0 as a draft.
    const auto document = [this](std::int64_t key, int status) {
        return add(QStringLiteral("expence_docum"),
                   {{QStringLiteral("id"), Id(key)},
                    {QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 2))},
                    {QStringLiteral("status"), status}});
    };
    const auto line = [this, b](const db::Value& documentKey, double quantity) {
        add(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(b)},
                                        {QStringLiteral("quantity"), quantity},
                                        {QStringLiteral("id_expence_docum"), documentKey}});
    };
    // The posted document keyed above 2^40 counts just like the one keyed 7, and the draft keyed
    // above 2^24 does not.
    line(Id(document((std::int64_t{1} << 40) + 3, -1)), 1);
    line(Id(document((std::int64_t{1} << 24) + 1, 0)), 2);
    line(Id(document(7, -1)), 0.5);
    line(Id(999), 4);
    line(db::Value(), 8);
    // The result is 10 - 1 - 0.5 = 8.5, because the draft, the key 999 with no document and the
    // null key take nothing.
    EXPECT_EQ(remainders(QDate(2026, 3, 3)).at(b), 8.5);
    // The product-filtered read must agree with the wide one.
    EXPECT_EQ(remainders(QDate(2026, 3, 3), stock::BatchFilter::ofProduct(carrot)).at(b), 8.5);
}

TEST_F(BatchBalancesTest, ANarrowedReadKeepsOneProductInOneUnit) {
    const auto g = unit(QStringLiteral("г"), 1);
    const auto beet = product(QStringLiteral("Свекла"), 0, kg);
    const auto r = receipt(QDate(2026, 3, 1), true);
    const auto inKg = batch(carrot, r, store, kg, 1, 45);
    batch(carrot, r, store, g, 500, 0.05);
    batch(beet, r, store, kg, 2, 30);
    // Only the kilogram carrot batch passes this filter; the product-only read below keeps both
    // carrot batches but not the beet.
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
    // Looks the index up by name and accepts it only with these three fields in this order.
    const auto hasIndex = [this] {
        for (const auto& i : db::tableIndexes(db(), QStringLiteral("expense")))
            if (i.name == QLatin1String("id_storage_docum"))
                return i.fields == QStringList({"id_storage", "id_expence_docum", "quantity"});
        return false;
    };
    EXPECT_TRUE(hasIndex());
    db().execute(QStringLiteral("DROP INDEX expense_id_storage_docum"));
    const QString path = db().path();
    // The database is closed before CreateOrUpgradeDatabase works on its file and then opened
    // again as current, so hasIndex reads the upgraded file.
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
    // other + 10 is a storage key that no storages row has.
    const auto lost = batch(carrot, r, other + 10, kg, 2, 45);
    const auto totals = stock::ProductRemainders(db(), store, QDate(2026, 3, 2));
    ASSERT_EQ(totals.size(), 1u);
    // The 1.5 kg batch gives 1500 g and the gram batch 500 g, so the total is 2000 g, which is 2
    // in the product's kilograms; the lost batch is not in store.
    EXPECT_DOUBLE_EQ(totals[0].grams, 2000);
    EXPECT_DOUBLE_EQ(totals[0].inOwnUnit, 2);

    stock::BatchFilter every;
    every.withoutStorage = true;
    std::set<std::int64_t> seen;
    // With withoutStorage set, the read over every storage also returns the batch of the missing
    // storage.
    for (const auto& b :
         stock::CountedBatchRemainders(db(), stock::AnyStorage, QDate(2026, 3, 2), every))
        seen.insert(b.batchId);
    EXPECT_TRUE(seen.count(lost));
    seen.clear();
    // The default filter leaves it out.
    for (const auto& b : stock::CountedBatchRemainders(db(), stock::AnyStorage, QDate(2026, 3, 2)))
        seen.insert(b.batchId);
    EXPECT_FALSE(seen.count(lost));
}

} // namespace

namespace {

// A small kitchen whose every balance is known: two storages, a batch of a storage that is
// gone and one of none, receipts posted, draft and later, opening balances with and without a
// date, approved, draft and later expenses and write-offs, a negative write-off, an
// overdrawn batch, one expense document drawing from two batches, and batches of one product
// in three units. The remainders at 10 March 2026 are pinned by hand, for every form of the
// read, so that no rewrite of the routine can change them.
class PinnedBalancesTest : public BatchBalancesTest {
protected:
    void SetUp() override {
        BatchBalancesTest::SetUp();
        const auto g = unit(QStringLiteral("г"), 1);
        const auto pack = unit(QStringLiteral("пач"), 250);
        sugar = product(QStringLiteral("Сахар"), 0, kg);
        const auto posted = receipt(QDate(2026, 3, 1), true);
        a1 = batch(carrot, posted, store, kg, 10, 45);
        a2 = this->opening(carrot, other, kg, 4, 40, std::nullopt);
        a3 = batch(carrot, posted, store, kg, 2, 45);
        a4 = batch(sugar, posted, store, pack, 8, 20);
        a5 = batch(sugar, posted, other, g, 500, 0.08);
        // a6 lies in other + 10, which matches no storages row.
        a6 = batch(sugar, posted, other + 10, kg, 3, 80);
        // Written with no storage key, so only reads with withoutStorage return a7.
        a7 = add(QStringLiteral("storage"), {{QStringLiteral("id_product"), Id(carrot)},
                                             {QStringLiteral("id_receipt"), Id(posted)},
                                             {QStringLiteral("id_ed_izmer"), Id(kg)},
                                             {QStringLiteral("quantity"), 1},
                                             {QStringLiteral("cost"), 45}});
        // These are a draft receipt and a receipt of the 11th; neither batch counts on the day, so
        // their keys are not kept.
        batch(carrot, receipt(QDate(2026, 3, 1), false), store, kg, 9, 45);
        batch(carrot, receipt(QDate(2026, 3, 11), true), store, kg, 5, 45);
        // An opening balance dated the day itself counts: 2 - 0.25 = 1.75.
        a10 = this->opening(carrot, store, kg, 2, 40, day);

        // One approved document drawing from two batches.
        twoBatchDocument = add(QStringLiteral("expence_docum"),
                               {{QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 5))},
                                {QStringLiteral("status"), -1}});
        // Lines of 2 from a1 and 1 from a2 share one document, so leaving that document out
        // restores both batches.
        for (const auto& [b, q] : {std::pair{a1, 2.0}, std::pair{a2, 1.0}})
            add(QStringLiteral("expense"),
                {{QStringLiteral("id_storage"), Id(b)},
                 {QStringLiteral("quantity"), q},
                 {QStringLiteral("id_expence_docum"), Id(twoBatchDocument)}});
        expense(a1, 1.5, day, true);
        // max(id) here is the line the expense just wrote, the 1.5 drawn on the day.
        expenseLine = db().scalar(QStringLiteral("SELECT max(id) FROM expense")).toInt64();
        expense(a1, 4, QDate(2026, 3, 6), false);
        expense(a1, 3, QDate(2026, 3, 11), true);
        writeOff(a1, 0.5, QDate(2026, 3, 9), true);
        // Likewise, this is the approved write-off of 0.5 on the 9th.
        writeOffLine = db().scalar(QStringLiteral("SELECT max(id) FROM spisanie_point")).toInt64();
        writeOff(a1, 1, QDate(2026, 3, 8), false);
        expense(a3, 5, QDate(2026, 3, 2), true);
        // A negative write-off takes nothing, so a4 ends at 8 - 1 = 7 packs.
        writeOff(a4, -2, QDate(2026, 3, 3), true);
        expense(a4, 1, QDate(2026, 3, 4), true);
        expense(a6, 1, QDate(2026, 3, 6), true);
        writeOff(a10, 0.25, day, true);
    }
    std::map<std::int64_t, double> read(std::int64_t storage, const stock::BatchFilter& filter) {
        std::map<std::int64_t, double> out;
        for (const auto& b : stock::CountedBatchRemainders(db(), storage, day, filter))
            out[b.batchId] = b.remainder;
        return out;
    }
    // withoutStorage brings in a6 and a7, which the default read leaves out.
    static stock::BatchFilter everyBatch() {
        stock::BatchFilter f;
        f.withoutStorage = true;
        return f;
    }
    const QDate day{2026, 3, 10};
    std::int64_t sugar = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0, a10 = 0;
    std::int64_t twoBatchDocument = 0, expenseLine = 0, writeOffLine = 0;
};

TEST_F(PinnedBalancesTest, EveryFormOfTheReadGivesTheRemaindersWorkedOutByHand) {
    using Map = std::map<std::int64_t, double>;
    // a1 is 10 - 2 - 1.5 - 0.5 = 6, leaving out the draft lines and the expense of the 11th; a3 is
    // 2 - 5 = -3.
    const Map inStore{{a1, 6}, {a3, -3}, {a4, 7}, {a10, 1.75}};
    // a2 is the undated opening of 4 less the shared document's 1; a5 is 500 grams.
    const Map inOther{{a2, 3}, {a5, 500}};
    Map existing = inStore;
    existing.insert(inOther.begin(), inOther.end());
    Map every = existing;
    // a6 is 3 - 1 = 2 and a7 keeps its 1.
    every.insert({{a6, 2}, {a7, 1}});

    EXPECT_EQ(read(store, {}), inStore);
    EXPECT_EQ(read(other, {}), inOther);
    EXPECT_EQ(read(stock::AnyStorage, {}), existing);
    EXPECT_EQ(read(stock::AnyStorage, everyBatch()), every);

    stock::BatchFilter without = everyBatch();
    without.leaveOutExpenseDocument = twoBatchDocument;
    Map expected = every;
    // Without the shared document, a1 regains 2 to reach 8 and a2 regains 1 to reach 4.
    expected[a1] = 8;
    expected[a2] = 4;
    EXPECT_EQ(read(stock::AnyStorage, without), expected);
    without = everyBatch();
    without.leaveOutExpenseLine = expenseLine;
    without.leaveOutWriteOffLine = writeOffLine;
    expected = every;
    // Leaving out the 1.5 expense line and the 0.5 write-off line gives a1 10 - 2 = 8.
    expected[a1] = 8;
    EXPECT_EQ(read(stock::AnyStorage, without), expected);

    // A narrowed read gives each batch what the wide one gives it.
    for (const auto& [batch, remainder] : every) {
        stock::BatchFilter one = everyBatch();
        // Each batch read alone must give the remainder it has in the wide read.
        one.batchId = batch;
        EXPECT_EQ(read(stock::AnyStorage, one), (Map{{batch, remainder}})) << batch;
    }
    // a6 is absent here, as it is in the default read.
    EXPECT_EQ(read(stock::AnyStorage, stock::BatchFilter::ofProduct(sugar)),
              (Map{{a4, 7}, {a5, 500}}));
    EXPECT_EQ(read(store, stock::BatchFilter::ofProduct(carrot, kg)),
              (Map{{a1, 6}, {a3, -3}, {a10, 1.75}}));

    // Collects each product's total both in grams and in the product's own unit.
    const auto grams = [this](std::int64_t storage, const stock::BatchFilter& filter) {
        std::map<std::int64_t, std::pair<double, double>> out;
        for (const auto& p : stock::ProductRemainders(db(), storage, day, filter))
            out[p.productId] = {p.grams, p.inOwnUnit};
        return out;
    };
    using Totals = std::map<std::int64_t, std::pair<double, double>>;
    // Carrot is 6 + 3 - 3 + 1.75 = 7.75 kg; sugar is 7 packs of 250 g plus 500 g, which makes 2250
    // g.
    EXPECT_EQ(grams(stock::AnyStorage, {}),
              (Totals{{carrot, {7750, 7.75}}, {sugar, {2250, 2.25}}}));
    // a7 adds 1 kg of carrot and a6 adds 2 kg of sugar.
    EXPECT_EQ(grams(stock::AnyStorage, everyBatch()),
              (Totals{{carrot, {8750, 8.75}}, {sugar, {4250, 4.25}}}));
    // In other only a2's 3 kg and a5's 500 g remain.
    EXPECT_EQ(grams(other, {}), (Totals{{carrot, {3000, 3}}, {sugar, {500, 0.5}}}));
}

} // namespace
