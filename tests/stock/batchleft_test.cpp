// What the file keeps left of each batch follows every command that writes stock, and the
// stock of today read from the batches with something left is the stock of every batch.
#include "bookfixture.h"

#include "database/batchleft.h"
#include "database/databasecheck.h"
#include "stock/batchbalances.h"
#include "vb/clock.h"

#include <map>
#include <random>

namespace {

class BatchLeftTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        stores = {storage(QStringLiteral("Склад")), storage(QStringLiteral("Склад №2"))};
        kg = unit(QStringLiteral("кг"), 1000);
        for (const char* name : {"Морковь", "Свекла", "Лук"})
            products.push_back(product(QString::fromUtf8(name), 0, kg));
        vb::Clock::setFixed(QDateTime(today, QTime(10, 0)));
    }
    void TearDown() override {
        vb::Clock::clearFixed();
        BookTest::TearDown();
    }

    // Batch to remainder at the day in the store, read the full way or from the live batches;
    // batches with nothing left are left out of both.
    std::map<std::int64_t, double> remainders(std::int64_t store, const QDate& day, bool live,
                                              const stock::BatchFilter& base = {}) {
        const stock::BatchFilter filter = live ? stock::LiveOnlyWhereKept(db(), day, base) : base;
        EXPECT_EQ(filter.liveOnly, live);
        std::map<std::int64_t, double> out;
        for (const auto& b : stock::CountedBatchRemainders(db(), store, day, filter))
            if (std::abs(b.remainder) > 1e-9)
                out[b.batchId] = b.remainder;
        return out;
    }

    void expectKeptAsComputed(const QString& after) {
        SCOPED_TRACE(after.toStdString());
        EXPECT_EQ(database::BatchRemainderMismatches(db()), 0);
        for (const std::int64_t store : stores)
            for (const QDate& day : {today, today.addDays(3)}) {
                EXPECT_EQ(remainders(store, day, true), remainders(store, day, false));
                stock::BatchFilter edited;
                edited.leaveOutExpenseLine = anyKey(QStringLiteral("expense"));
                edited.leaveOutWriteOffLine = anyKey(QStringLiteral("spisanie_point"));
                edited.leaveOutExpenseDocument = anyKey(QStringLiteral("expence_docum"));
                EXPECT_EQ(remainders(store, day, true, edited),
                          remainders(store, day, false, edited));
            }
    }

    std::int64_t anyKey(const QString& table) {
        return db()
            .scalar(QStringLiteral("SELECT id FROM %1 ORDER BY random() LIMIT 1").arg(table))
            .toInt64();
    }

    const QDate today{2026, 3, 10};
    std::vector<std::int64_t> stores, products;
    std::int64_t kg = 0;
};

// Every kind of command that writes stock, in a random order: batches received, opened,
// changed and removed; lines written, changed, moved and removed; documents posted, returned
// to drafts, redated and removed; some of it dated after today.
TEST_F(BatchLeftTest, KeptRemaindersFollowRandomStockCommands) {
    std::mt19937 dice(20261213);
    const auto pick = [&dice](int n) {
        return static_cast<int>(dice() % static_cast<unsigned>(n));
    };
    const auto someDay = [&] { return today.addDays(pick(12) - 9); };
    const auto amount = [&] { return (1 + pick(40)) / 4.0; };
    std::vector<std::int64_t> batches;
    const auto someBatch = [&] {
        return batches[static_cast<std::size_t>(pick(static_cast<int>(batches.size())))];
    };
    for (int step = 0; step < 600; ++step) {
        const std::int64_t product = products[static_cast<std::size_t>(pick(3))];
        const std::int64_t store = stores[static_cast<std::size_t>(pick(2))];
        const int command = batches.empty() ? 0 : pick(12);
        switch (command) {
        case 0:
            batches.push_back(
                batch(product, receipt(someDay(), pick(5) != 0), store, kg, amount() * 2, 10));
            break;
        case 1:
            batches.push_back(opening(product, store, kg, amount(), 10, someDay()));
            break;
        case 2:
        case 3: {
            // Drawn whole now and then, as an issue takes a batch to its end.
            const std::int64_t b = someBatch();
            const double left =
                db().scalar(QStringLiteral("SELECT quantity FROM storage WHERE id=?"), {Id(b)})
                    .toDouble();
            expense(b, pick(3) == 0 ? left : amount(), someDay(), pick(4) != 0);
            break;
        }
        case 4:
            writeOff(someBatch(), pick(8) == 0 ? -amount() : amount(), someDay(), pick(4) != 0);
            break;
        case 5:
            db().execute(QStringLiteral("UPDATE expence_docum SET status=CASE WHEN status=-1 THEN "
                                        "0 ELSE -1 END WHERE id=?"),
                         {Id(anyKey(QStringLiteral("expence_docum")))});
            break;
        case 6:
            db().execute(QStringLiteral("UPDATE spisanie SET status=CASE WHEN status=-1 THEN 0 "
                                        "ELSE -1 END, wdate=? WHERE id=?"),
                         {db::Value::fromDate(someDay()), Id(anyKey(QStringLiteral("spisanie")))});
            break;
        case 7:
            db().execute(QStringLiteral("UPDATE expense SET quantity=?, id_storage=? WHERE id=?"),
                         {amount(), Id(someBatch()), Id(anyKey(QStringLiteral("expense")))});
            break;
        case 8:
            db().execute(QStringLiteral("DELETE FROM expense WHERE id=?"),
                         {Id(anyKey(QStringLiteral("expense")))});
            db().execute(QStringLiteral("DELETE FROM spisanie_point WHERE id=?"),
                         {Id(anyKey(QStringLiteral("spisanie_point")))});
            break;
        case 9:
            // A document goes, its lines stay behind without it.
            db().execute(QStringLiteral("DELETE FROM expence_docum WHERE id=?"),
                         {Id(anyKey(QStringLiteral("expence_docum")))});
            break;
        case 10:
            db().execute(QStringLiteral("UPDATE storage SET quantity=? WHERE id=?"),
                         {amount(), Id(someBatch())});
            db().execute(QStringLiteral("UPDATE receipt SET status=CASE WHEN status=-1 THEN 0 "
                                        "ELSE -1 END WHERE id=?"),
                         {Id(anyKey(QStringLiteral("receipt")))});
            break;
        default: {
            const std::int64_t gone = someBatch();
            db().execute(QStringLiteral("DELETE FROM storage WHERE id=?"), {Id(gone)});
            std::erase(batches, gone);
            break;
        }
        }
        if (step % 25 == 24)
            expectKeptAsComputed(QStringLiteral("after step %1").arg(step));
    }
}

// The products and units of a store's counted batches, read a lookup each, are those of the
// batches read whole, batches with nothing left among them.
TEST_F(BatchLeftTest, ProductsAndUnitsOfAStoreAreThoseOfItsCountedBatches) {
    const auto gram = unit(QStringLiteral("г"), 1);
    const auto usedUp = batch(products[0], receipt(QDate(2026, 1, 5), true), stores[0], kg, 2, 10);
    expense(usedUp, 2, QDate(2026, 1, 6), true);
    batch(products[0], receipt(QDate(2026, 3, 1), true), stores[0], gram, 300, 1);
    batch(products[1], receipt(QDate(2026, 3, 1), false), stores[0], kg, 1, 1);
    batch(products[2], receipt(QDate(2026, 3, 11), true), stores[0], kg, 1, 1);
    batch(products[2], receipt(QDate(2026, 3, 1), true), stores[1], kg, 1, 1);
    std::vector<std::pair<std::int64_t, std::int64_t>> whole;
    for (const auto& b : stock::CountedBatchRemainders(db(), stores[0], today))
        if (std::find(whole.begin(), whole.end(), std::pair(b.productId, b.unitId)) == whole.end())
            whole.emplace_back(b.productId, b.unitId);
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(stock::CountedProductUnits(db(), stores[0], today), whole);
    EXPECT_EQ(whole.size(), 2u);
}

// A file whose kept remainders went wrong (written by a program without the triggers) is set
// right by the database check; a file without them gains them, filled, when it is opened.
TEST_F(BatchLeftTest, TheCheckSetsWrongRemaindersRightAndAnOlderFileGainsThem) {
    const auto b = batch(products[0], receipt(QDate(2026, 3, 1), true), stores[0], kg, 5, 10);
    expense(b, 2, QDate(2026, 3, 2), true);
    db().execute(QStringLiteral("UPDATE batch_left SET ostatok=1"));
    EXPECT_EQ(database::BatchRemainderMismatches(db()), 1);
    EXPECT_EQ(database::RunDatabaseCheck(db(), true, true), 1);
    EXPECT_EQ(database::BatchRemainderMismatches(db()), 0);

    db().execute(QStringLiteral("DROP TABLE batch_left"));
    database::KeepBatchRemainders(db());
    EXPECT_DOUBLE_EQ(
        db().scalar(QStringLiteral("SELECT ostatok FROM batch_left WHERE id=?"), {Id(b)})
            .toDouble(),
        3);
    expense(b, 3, QDate(2026, 3, 3), true);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM batch_left")).toInt64(), 0);
}

} // namespace
