// The need of a day menu against the stock and its expense from the batches.
#include "analysis_fixture.h"

#include "core/globals.h"
#include "core/listview.h"
#include "core/windowregistry.h"
#include "planmenu/analysis/dayexpense.h"
#include "planmenu/analysis/frmrashod.h"
#include "planmenu/analysis/stockneed.h"

using namespace planmenu::analysis;

namespace {

class StockNeedTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        menu = menuType(QStringLiteral("Основное"));
        children = eaterType(QStringLiteral("Дети"), menu);
        const auto g = group(QStringLiteral("Продукты"));
        kg = unit(QStringLiteral("кг"), 1000);
        gram = unit(QStringLiteral("г"), 1);
        groats = product(QStringLiteral("Крупа"), g, kg);
        milk = product(QStringLiteral("Молоко"), g, kg);
        porridge = dish(QStringLiteral("Каша"), 5, 5, 20, 150);
        line(porridge, groats, 50, 45);
        line(porridge, milk, 100, 100);
        output(porridge, children, 200);
        store = storage(QStringLiteral("Склад"));
        dayMenu = add(QStringLiteral("day_menu"),
                      {{QStringLiteral("ddate"), db::Value::fromDate(QDate(2026, 3, 15))},
                       {QStringLiteral("id_type_menu"), Id(menu)},
                       {QStringLiteral("status"), 0}});
        const auto point = add(QStringLiteral("day_menu_point"),
                               {{QStringLiteral("id_day_menu"), Id(dayMenu)},
                                {QStringLiteral("id_card_recipe"), Id(porridge)}});
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(point)},
                                                {QStringLiteral("id_type_eating"), Id(children)},
                                                {QStringLiteral("quantity"), 70}});
    }
    std::int64_t sellBy(std::int64_t batchId, std::optional<QDate> date) {
        db().execute(QStringLiteral("UPDATE storage SET date_realization=? WHERE id=?"),
                     {date ? db::Value::fromDate(*date) : db::Value(), Id(batchId)});
        return batchId;
    }
    // What the expense document took from the batch.
    double drawn(std::int64_t documentId, std::int64_t batchId) {
        return db()
            .scalar(QStringLiteral("SELECT sum(quantity) FROM expense WHERE "
                                   "id_expence_docum=? AND id_storage=?"),
                    {Id(documentId), Id(batchId)})
            .toDouble();
    }
    std::int64_t menu = 0, children = 0, kg = 0, gram = 0, groats = 0, milk = 0, porridge = 0;
    std::int64_t store = 0, dayMenu = 0;
};

TEST_F(StockNeedTest, NeedIsPortionTimesEatersAgainstConvertedStock) {
    const auto in = receipt(QDate(2026, 3, 1), true);
    batch(groats, in, store, kg, 3, 80);
    batch(groats, in, store, gram, 5000, 0.08); // another unit, converted by its factor
    batch(groats, receipt(QDate(2026, 3, 16), true), store, kg, 100, 80); // after the date
    const StockNeed need = NeedAgainstStock(db(), dayMenu, QDate());
    EXPECT_EQ(need.date, QDate(2026, 3, 15));
    ASSERT_EQ(need.rows.size(), 2u);
    EXPECT_EQ(texts(need.rows[0]),
              (QStringList{"", "Крупа", "Дети", "7000 г (7 кг)", "7000 г (7 кг)", "8000 г (8 кг)",
                           QString::number(groats)}));
    EXPECT_FALSE(red(need.rows[0], 1));
    // Never received: no stock, red, but not the zero-stock warning.
    EXPECT_EQ(need.rows[1].text(5), QString());
    EXPECT_TRUE(red(need.rows[1], 1));
    EXPECT_FALSE(need.zeroStock);
}

TEST_F(StockNeedTest, LineRoundingByTheProductRule) {
    struct Case {
        double x;
        db::Value rule;
        double expected;
    };
    const Case cases[] = {
        {0.4, 1, 0.4},   {0.6, 1, 1},         {1.2, 1, 2},
        {2.0, 1, 2},     {0.0004, 3, 0.0004}, {0.12346, db::Value(), 0.1235},
        {0.456, 2, 0.5}, {0.0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LineNeed(c.x, c.rule), c.expected) << c.x;
}

TEST_F(StockNeedTest, ExpenseDrawsBatchesBySellByDateWithoutOneFirst) {
    const QStringList schema = schemaObjects();
    const auto in = receipt(QDate(2026, 3, 1), true);
    const auto first = sellBy(batch(groats, in, store, kg, 5, 80), QDate(2026, 3, 20));
    const auto later = sellBy(batch(groats, in, store, kg, 10, 90), QDate(2026, 3, 25));
    const auto undated = batch(groats, in, store, kg, 1, 70);
    const auto milkBatch = batch(milk, in, store, gram, 5000, 0.1);
    const std::int64_t doc = WriteDayMenuExpense(db(), dayMenu, menu, QDate(2026, 3, 15));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT status FROM expence_docum WHERE id=?"), {Id(doc)})
                  .toInt(),
              0);
    const auto quantity = [&](std::int64_t batchId) { return drawn(doc, batchId); };
    EXPECT_DOUBLE_EQ(quantity(undated), 1);
    EXPECT_DOUBLE_EQ(quantity(first), 5);
    EXPECT_DOUBLE_EQ(quantity(later), 1);
    // 14 kg of milk against 5000 g: the one batch takes all, in its own unit.
    EXPECT_DOUBLE_EQ(quantity(milkBatch), 14000);
    EXPECT_EQ(rows(QStringLiteral("expense"), QStringLiteral("id_expence_docum=?"), {Id(doc)}), 4);
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT sum FROM expence_docum WHERE id=?"), {Id(doc)})
                    .toDouble(),
                70 + 400 + 90 + 1400, 0.001);
    EXPECT_EQ(schemaObjects(), schema);
}

// Spent batches come first here: the draw reads remainders further and further until the
// need is met, equal sell-by dates ordered by the batches' own dates, then keys.
TEST_F(StockNeedTest, ExpenseDrawsPastSpentBatchesAndTheLastTakesTheRest) {
    const QDate sell(2026, 3, 20);
    const auto from = [&](int month, int dayOfMonth, double quantity) {
        return sellBy(
            batch(groats, receipt(QDate(2026, month, dayOfMonth), true), store, kg, quantity, 80),
            sell);
    };
    const auto spent1 = from(3, 1, 2);
    const auto spent2 = from(3, 1, 3);
    const auto draftOnly = from(3, 2, 1);
    const auto writtenOff = from(2, 20, 2); // dated first although stored later
    const auto half = from(3, 3, 1);
    const auto whole = from(3, 4, 1);
    const auto overdrawn = from(3, 5, 1);
    const auto last = from(3, 6, 2);
    const QDate before(2026, 3, 10);
    expense(spent1, 2, before, true);
    expense(spent2, 3, before, true);
    expense(draftOnly, 1, before, false);
    writeOff(writtenOff, 2, before, true);
    expense(half, 0.5, before, true);
    expense(overdrawn, 1.5, before, true);
    expense(last, 2, before, true);
    const std::int64_t doc = WriteDayMenuExpense(db(), dayMenu, menu, QDate(2026, 3, 15));
    const auto lines =
        db().query(QStringLiteral("SELECT e.id_storage, e.quantity FROM expense e JOIN storage s ON "
                                  "s.id=e.id_storage WHERE id_expence_docum=? AND s.id_product=? "
                                  "ORDER BY e.id"),
                   {Id(doc), Id(groats)});
    std::vector<std::pair<std::int64_t, double>> got;
    for (const db::Row& row : lines)
        got.emplace_back(row.at(0).toInt64(), row.at(1).toDouble());
    const std::vector<std::pair<std::int64_t, double>> expected = {
        {draftOnly, 1}, {half, 0.5}, {whole, 1}, {last, 4.5}};
    EXPECT_EQ(got, expected);
}

TEST_F(StockNeedTest, BatchesOfAStoreThatIsGoneStillCountAndAreDrawn) {
    const auto in = receipt(QDate(2026, 3, 1), true);
    const auto kept = sellBy(batch(groats, in, store, kg, 3, 80), QDate(2026, 3, 20));
    const auto lost = sellBy(batch(groats, in, store + 100, kg, 4, 80), QDate(2026, 3, 25));
    const StockNeed need = NeedAgainstStock(db(), dayMenu, QDate());
    ASSERT_EQ(need.rows.size(), 2u);
    EXPECT_EQ(need.rows[0].text(5), QStringLiteral("7000 г (7 кг)"));
    EXPECT_FALSE(red(need.rows[0], 1));
    const std::int64_t doc = WriteDayMenuExpense(db(), dayMenu, menu, QDate(2026, 3, 15));
    EXPECT_DOUBLE_EQ(drawn(doc, kept), 3);
    EXPECT_DOUBLE_EQ(drawn(doc, lost), 4);
}

TEST_F(StockNeedTest, AFailedExpenseWritesNothing) {
    const auto in = receipt(QDate(2026, 3, 1), true);
    batch(groats, in, store, kg, 10, 80);
    db().execute(QStringLiteral("DROP TABLE expense"));
    EXPECT_THROW(WriteDayMenuExpense(db(), dayMenu, menu, QDate(2026, 3, 15)), std::exception);
    EXPECT_EQ(rows(QStringLiteral("expence_docum")), 0);
}

TEST_F(StockNeedTest, TheNeedWindowWritesTheDraftAndOpensItsEditor) {
    batch(groats, receipt(QDate(2026, 3, 1), true), store, kg, 10, 80);
    std::int64_t opened = 0;
    core::RegisterWindowClass(QStringLiteral("frmPFSch"), [&opened](const core::OpenRequest& r) {
        opened = r.DocumentId;
        return static_cast<QWidget*>(nullptr);
    });
    core::OpenRequest request(core::WindowMode::DayMenuExpense);
    request.DocumentId = dayMenu;
    request.SelectedDate = QDate(2026, 3, 1);
    request.ChosenTypeId = menu;
    auto* window = new frmRashod(request);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Расход продуктов питания"));
    EXPECT_EQ(window->Спр->rowCount(), 2);
    EXPECT_EQ(core::globals().ModalStock, 0);
    window->Ok_Click();
    const auto document =
        db().scalar(QStringLiteral("SELECT max(id) FROM expence_docum")).toInt64();
    EXPECT_GT(document, 0);
    EXPECT_EQ(opened, document);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT ddate FROM expence_docum WHERE id=?"), {Id(document)})
            .toDate(),
        QDate(2026, 3, 15));
    delete window;
}

} // namespace
