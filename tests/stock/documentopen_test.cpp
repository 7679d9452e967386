// Opening a stock document: copies written at once, repairs, the automatic write-off.
#include "documentfixture.h"

#include "stock/documentopen.h"
#include "stock/expiredstock.h"

namespace {

// Each test gets a kg unit (factor 1000), a carrot product and one storage.
class OpenTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        carrot = product(QStringLiteral("Морковь"), 0, kg);
        store = storage(QStringLiteral("Овощной"));
    }
    // The session is a new document flagged as a copy. Both documentId and copySourceId hold the
    // source until WriteCopyAtOpening writes the copy under its own id.
    stock::DocumentSession copyOf(int kind, std::int64_t source, const QString& number) {
        stock::DocumentSession s = newDocument(kind, number);
        s.copyFlag = -1;
        s.documentId = s.copySourceId = source;
        return s;
    }
    std::int64_t kg = 0, carrot = 0, store = 0;
};

// The source receipt is approved with number "15" and three batches. Yes to the copy-lines
// question writes a new header numbered "16", because 15 is taken. It also copies all three
// batches onto the new id in the same storage, sets copyCreatedFlag to -1, and leaves the copy a
// draft (status 0).
TEST_F(OpenTest, ACopiedReceiptGetsANewNumberAndItsBatchesOnYes) {
    const QStringList schema = schemaObjects();
    const auto source = receipt(QDate(2026, 3, 1), true, QStringLiteral("15"));
    for (double q : {1.0, 2.0, 3.0})
        batch(carrot, source, store, kg, q, 40);
    stock::DocumentSession yes = copyOf(24, source, QStringLiteral("15"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    stock::WriteCopyAtOpening(yes, fields, db());
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("У копируемого документа уже был заполнен список продуктов. "
                             "Копировать список продуктов?"));
    ASSERT_NE(yes.documentId, source);
    EXPECT_EQ(fields.text(0), QStringLiteral("16"));
    EXPECT_EQ(rows(QStringLiteral("storage"), QStringLiteral("id_receipt=? AND IDSS=?"),
                   {Id(yes.documentId), Id(store)}),
              3);
    EXPECT_EQ(yes.copyCreatedFlag, -1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT status FROM receipt WHERE id=?"), {Id(yes.documentId)})
            .toInt(),
        0);

    // No still writes the copy's header but no batches, and copyCreatedFlag stays 0.
    stock::DocumentSession no = copyOf(24, source, QStringLiteral("15"));
    m_prompts->queueAnswer(prompt::Answer::No);
    stock::WriteCopyAtOpening(no, fields, db());
    EXPECT_EQ(rows(QStringLiteral("storage"), QStringLiteral("id_receipt=?"), {Id(no.documentId)}),
              0);
    EXPECT_EQ(no.copyCreatedFlag, 0);
    // After both copies the database has the same schema objects as before, so copying leaves no
    // extra tables, triggers or indexes.
    EXPECT_EQ(schemaObjects(), schema);
}

// An empty number makes the copy's header refused. Only the source receipt and its one batch
// remain.
TEST_F(OpenTest, ARefusedCopyHeaderCopiesNoLines) {
    const auto source = receipt(QDate(2026, 3, 1), true, QStringLiteral("15"));
    batch(carrot, source, store, kg, 1, 40);
    stock::DocumentSession s = copyOf(24, source, QStringLiteral(""));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    stock::WriteCopyAtOpening(s, fields, db());
    EXPECT_EQ(rows(QStringLiteral("receipt")), 1);
    EXPECT_EQ(rows(QStringLiteral("storage")), 1);
}

// The source menu has two points, and the first has eater counts for two types. After Yes the copy
// has both points, and its lowest-id point carries two quantity_eating rows. copyFlag is reset to
// 0 and copyCreatedFlag becomes -1.
TEST_F(OpenTest, ACopiedDayMenuTakesItsLinesWithTheirEaterCounts) {
    const auto menu = menuType(QStringLiteral("Основное"));
    const auto kids = eaterType(QStringLiteral("Дети"), menu);
    const auto staff = eaterType(QStringLiteral("Сотр"), menu);
    const auto source =
        add(QStringLiteral("day_menu"),
            {{QStringLiteral("nom"), "7"}, {QStringLiteral("id_type_menu"), Id(menu)}});
    const auto first =
        add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(source)}});
    add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(source)}});
    for (auto t : {kids, staff})
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(first)},
                                                {QStringLiteral("id_type_eating"), Id(t)},
                                                {QStringLiteral("quantity"), 10}});
    stock::DocumentSession s = copyOf(11, source, QStringLiteral("8"));
    // These are the session's day-menu type keys. Field 2 below carries the menu type's name.
    s.dayMenuTypeKeys = QStringLiteral("1*1");
    fields.text(2, QStringLiteral("Основное"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    stock::WriteCopyAtOpening(s, fields, db());
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Копируемое меню на день уже составлено. Копировать строки меню?"));
    EXPECT_EQ(
        rows(QStringLiteral("day_menu_point"), QStringLiteral("id_day_menu=?"), {Id(s.documentId)}),
        2);
    EXPECT_EQ(rows(QStringLiteral("quantity_eating"),
                   QStringLiteral("id_day_menu_point=(SELECT min(id) FROM day_menu_point WHERE "
                                  "id_day_menu=?)"),
                   {Id(s.documentId)}),
              2);
    EXPECT_EQ(s.copyFlag, 0);
    EXPECT_EQ(s.copyCreatedFlag, -1);
}

// A stored expense numbered "1" already exists, so the silent write takes "2". It carries the
// given date and a time with seconds, sum 0, status 0 and a NULL comment. No lines are written, no
// question is asked and the schema is unchanged.
TEST_F(OpenTest, AnAutomaticExpenseIsWrittenSilentlyUnderTheNextFreeNumber) {
    // Last year's expense "1" holds the number this year's count starts from.
    add(QStringLiteral("expence_docum"),
        {{QStringLiteral("№docum"), QStringLiteral("1")},
         {QStringLiteral("ddate"), db::Value::fromDate({2025, 12, 30})}});
    const QStringList schema = schemaObjects();
    const auto id = stock::WriteAutomaticExpense(db(), QDate(2026, 3, 10), QTime(9, 5, 30));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    const auto row = db().queryFirst(
        QStringLiteral("SELECT [№docum] AS n, ddate AS d, dtime AS t, sum AS s, "
                       "ifnull(status,0) AS st, comment AS c FROM expence_docum WHERE id=?"),
        {Id(id)});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(row->at(1).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(row->at(2).toString(), QStringLiteral("09:05:30"));
    EXPECT_DOUBLE_EQ(row->at(3).toDouble(), 0);
    EXPECT_EQ(row->at(4).toInt(), 0);
    EXPECT_TRUE(row->at(5).isNull());
    EXPECT_EQ(rows(QStringLiteral("expense")), 0);
    EXPECT_EQ(schemaObjects(), schema);

    // Once writes fail, 0 is returned instead of an id.
    failWritesTo(QStringLiteral("expence_docum"));
    EXPECT_EQ(stock::WriteAutomaticExpense(db(), QDate(2026, 3, 10), QTime(9, 5)), 0);
    // The two rows are the stored expense and the automatic one written before the failure.
    EXPECT_EQ(rows(QStringLiteral("expence_docum")), 2);
}

// The second line points at carrot + 100, an id with no product row. It is the one row removed,
// which leaves the valid line and the comment.
TEST_F(OpenTest, RecipeLinesOfVanishedProductsAreRemoved) {
    const auto soup = card(QStringLiteral("Щи"), category(QStringLiteral("Первые")));
    line(soup, carrot, 10, 8);
    line(soup, carrot + 100, 10, 8);
    comment(soup, QStringLiteral("Подавать горячим"));
    EXPECT_EQ(stock::RemoveOrphanRecipeLines(db()), 1);
    EXPECT_EQ(rows(QStringLiteral("recipes")), 2);
}

// The carrot gets rounding rule 2 and one batch of 2.25 kg. With no realization date set, nothing
// is due, so the result is false with the nothing-found message and no write-off row. Once the
// date is 14 March, before today, a draft write-off is created, and its line stores 2.2 for the
// 2.25 kg.
TEST_F(OpenTest, TheEditorsWriteOffTakesExpiredBatchesRoundedByTheirRule) {
    db().execute(QStringLiteral("UPDATE products SET rule_okr=2 WHERE id=?"), {Id(carrot)});
    const auto r = receipt(QDate(2026, 3, 1), true);
    const auto b = batch(carrot, r, store, kg, 2.25, 40);
    const auto today = QDate(2026, 3, 15);
    stock::DocumentSession s = newDocument(25, QStringLiteral("1"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_FALSE(stock::FillNewWriteOff(s, fields, db(), today, 3));
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Не найдено продуктов на списание."));
    EXPECT_EQ(rows(QStringLiteral("spisanie")), 0);

    db().execute(QStringLiteral("UPDATE storage SET date_realization=? WHERE id=?"),
                 {db::Value::fromDate({2026, 3, 14}), Id(b)});
    m_prompts->queueAnswer(prompt::Answer::Yes);
    ASSERT_TRUE(stock::FillNewWriteOff(s, fields, db(), today, 3));
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT quantity FROM spisanie_point WHERE "
                                                "id_spisanie=?"),
                                 {Id(s.documentId)})
                         .toDouble(),
                     2.2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT status FROM spisanie")).toInt(), 0);
}

// The batch is expired, but its storage id store + 50 has no storage row. CalcStockBalances
// returns 0, asks nothing and writes no write-off.
TEST_F(OpenTest, ExpiredStockOfAVanishedStorageIsNotAskedAbout) {
    const auto r = receipt(QDate(2026, 3, 1), true);
    const auto b = batch(carrot, r, store + 50, kg, 2, 40);
    db().execute(QStringLiteral("UPDATE storage SET date_realization=? WHERE id=?"),
                 {db::Value::fromDate({2026, 3, 14}), Id(b)});
    EXPECT_EQ(stock::CalcStockBalances(), 0);
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("spisanie")), 0);
}

} // namespace
