// Expired batches that still hold stock, and their write-off.
#include "bookfixture.h"

#include "core/dbhelpers.h"
#include "stock/expiredstock.h"

namespace {

class ExpiredStockTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
    }
    std::int64_t expiring(std::int64_t receiptId, double quantity, const QDate& sellBy) {
        const auto b = batch(carrot, receiptId, store, kg, quantity, 40);
        db().execute(QStringLiteral("UPDATE storage SET date_realization=? WHERE id=?"),
                     {db::Value::fromDate(sellBy), Id(b)});
        return b;
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
    const QDate today{2026, 3, 15};
};

TEST_F(ExpiredStockTest, OnlyCountedBatchesPastTheirDateWithStockAreWrittenOff) {
    const auto posted = receipt(QDate(2026, 3, 1), true);
    const auto expired = expiring(posted, 5, QDate(2026, 3, 14));
    const auto usedUp = expiring(posted, 2, QDate(2026, 3, 10));
    expense(usedUp, 2, QDate(2026, 3, 11), true);
    expiring(posted, 3, today);                                        // good until today
    expiring(receipt(QDate(2026, 3, 1), false), 4, QDate(2026, 3, 2)); // a draft receipt
    batch(carrot, posted, store, kg, 1, 40);                           // no sell-by date
    expense(expired, 1.5, QDate(2026, 3, 12), true);

    const auto found = stock::ExpiredBatches(db(), today);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].batchId, expired);
    EXPECT_DOUBLE_EQ(found[0].remainder, 3.5);

    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(stock::CalcStockBalances(), 0);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"На складе имеются продукты, у которых вышел срок годности. Необходимо "
                          "утвердить документ списания! \"Да\" - выполнить, \"Нет\" - не "
                          "выполнять списание."});
    EXPECT_EQ(rows("spisanie"), 0);

    m_prompts->queueAnswer(prompt::Answer::Yes);
    const std::int64_t writeOff = stock::CalcStockBalances();
    ASSERT_GT(writeOff, 0);
    const auto head = db().queryFirst(
        QStringLiteral("SELECT wdate, status, SUM, [№docum] FROM spisanie WHERE id=?"),
        {Id(writeOff)});
    EXPECT_EQ(head->at(0).toDate(), today);
    // Approved at once; once something has expired, what expires today goes with it.
    EXPECT_EQ(head->at(1).toInt(), -1);
    EXPECT_DOUBLE_EQ(head->at(2).toDouble(), 260);
    EXPECT_EQ(head->at(3).toString(), QStringLiteral("1"));
    EXPECT_EQ(rows("spisanie_point",
                   "id_spisanie=? AND id_storage=? AND quantity=3.5 AND "
                   "why='Истек срок реализации'",
                   {Id(writeOff), Id(expired)}),
              1);
    EXPECT_EQ(rows("spisanie_point", "id_spisanie=?", {Id(writeOff)}), 2);
}

} // namespace

namespace {

TEST_F(ExpiredStockTest, TheOnePassReadGivesTheLinesInTheOrderOfNamesAsTheDatabaseSortsThem) {
    const auto posted = receipt(QDate(2026, 3, 1), true);
    const auto gone = storage(QStringLiteral("Старый склад"));
    for (const QString& name :
         {QStringLiteral("яблоки"), QStringLiteral("Абрикосы"), QStringLiteral("бананы"),
          QStringLiteral("Ёжевика"), QStringLiteral("АБРИКОСЫ")}) {
        const auto p = product(name, 0, kg);
        for (const double q : {2.0, 1.0}) {
            const auto b = batch(p, posted, store, kg, q, 10);
            db().execute(QStringLiteral("UPDATE storage SET date_realization=? WHERE id=?"),
                         {db::Value::fromDate(QDate(2026, 3, 10)), Id(b)});
        }
    }
    const auto lost = expiring(posted, 4, QDate(2026, 3, 10));
    db().execute(QStringLiteral("UPDATE storage SET IDSS=? WHERE id=?"), {Id(gone + 50), Id(lost)});
    expiring(posted, 3, today); // due today: a line, not in the total

    std::vector<std::int64_t> expected;
    for (const auto& r : db().query(
             QStringLiteral("SELECT s.id FROM storage AS s JOIN products AS p ON p.id=s.id_product "
                            "JOIN storages AS ss ON ss.IDSS=s.IDSS ORDER BY p.pname, s.id")))
        expected.push_back(r.at(0).toInt64());
    const auto ids = [](const std::vector<stock::ExpiredLine>& lines) {
        std::vector<std::int64_t> out;
        for (const auto& l : lines)
            out.push_back(l.batchId);
        return out;
    };
    EXPECT_EQ(ids(stock::ExpiredStockToWriteOff(db(), today, 3)), expected);
    EXPECT_EQ(ids(stock::ExpiredWriteOffLines(db(), today)), expected);
    EXPECT_DOUBLE_EQ(*stock::ExpiredTotal(db(), today), 5 * 3 + 4);
    // Only what is due today: nothing has expired yet, so nothing is written off.
    EXPECT_TRUE(stock::ExpiredStockToWriteOff(db(), QDate(2026, 3, 10), 3).empty());
}

} // namespace
