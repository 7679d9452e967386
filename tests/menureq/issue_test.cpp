// The issue of a menu-requirement's products from stock batches into its expense document.
#include "requirementfixture.h"

#include "menureq/requirementdraft.h"
#include "menureq/requirementissue.h"

#include <cmath>
#include <tuple>

namespace {

using namespace menureq;

// Adds two helpers to the kitchen fixture: one builds an issue request for a draft, and one reads
// back the expense lines that an issue wrote.
class IssueTest : public RequirementKitchen {
protected:
    // Each request targets the fixture's day menu with a cost of 12.5. The first test expects that
    // cost to come back as the posted requirement's STOIM.
    IssueRequest request(std::int64_t draft) {
        IssueRequest r;
        r.dayMenuId = dayMenu;
        r.draftId = draft;
        r.cost = 12.5;
        return r;
    }
    // The expense lines as (type of eater, batch, quantity), in the order written.
    std::vector<std::tuple<std::int64_t, std::int64_t, double>> lines(std::int64_t document) {
        std::vector<std::tuple<std::int64_t, std::int64_t, double>> out;
        // Quantities are rounded to thousandths so that sums such as 1.9 − 0.5 compare equal to
        // 1.4 under exact tuple equality.
        for (const db::Row& row :
             db().query(QStringLiteral("SELECT id_type_eating, id_storage, quantity FROM expense "
                                       "WHERE id_expence_docum=? ORDER BY id"),
                        {Id(document)}))
            out.emplace_back(row.at(0).toInt64(), row.at(1).toInt64(),
                             std::round(row.at(2).toDouble() * 1000) / 1000);
        return out;
    }
};

TEST_F(IssueTest, BatchesAreDrawnBySellByDateAndTheShortfallGoesToTheLastLine) {
    // The late batch is never drawn. Potatoes need 1.9 + 0.25 = 2.15, and the undated 0.5 plus the
    // early 2 already cover that.
    const auto late = stocked(potato, 1, QDate(2026, 3, 1), QDate(2026, 3, 20));
    const auto early = stocked(potato, 2, QDate(2026, 3, 5), QDate(2026, 3, 15));
    const auto undated = stocked(potato, 0.5, QDate(2026, 3, 2));
    const auto beets = stocked(beet, 1, QDate(2026, 3, 2));
    (void)late;
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    // Captured so that the end of the test can check that two issues leave the set of schema
    // objects unchanged.
    const QStringList before = schemaObjects();

    // Beets run short: the question comes first, and No leaves everything as it was.
    auto r = request(draft);
    m_prompts->queueAnswer(prompt::Answer::No);
    // Declining leaves the result not done. The check below shows that no document, expense line
    // or posted requirement was written.
    EXPECT_FALSE(PerformIssue(db(), r).done);
    EXPECT_EQ(m_prompts->texts(),
              QStringList{"В меню-требовании используются продукты, которых либо нет на складе, "
                          "либо нет необходимого количества. Выполнить расход?"});
    EXPECT_EQ(rows("expence_docum") + rows("expense") + rows("MENUTR"), 0);

    m_prompts->queueAnswer(prompt::Answer::Yes);
    const IssueResult done = PerformIssue(db(), r);
    // ASSERT rather than EXPECT, because every check after this one reads the document this issue
    // produced.
    ASSERT_TRUE(done.done);
    using L = std::tuple<std::int64_t, std::int64_t, double>;
    // Young: beets 0.8; potatoes 1.9 from the undated batch first (0.5), then the earliest
    // sell-by (1.4). Older: beets 0.5 where 0.2 remain, the 0.3 missing added to that line;
    // potatoes 0.25 from what the earliest sell-by kept.
    EXPECT_EQ(lines(done.expenseDocument), (std::vector<L>{{young, beets, 0.8},
                                                           {young, undated, 0.5},
                                                           {young, early, 1.4},
                                                           {older, beets, 0.5},
                                                           {older, early, 0.25}}));
    const auto document =
        db().queryFirst(QStringLiteral("SELECT ddate, status, sum FROM expence_docum WHERE id=?"),
                        {Id(done.expenseDocument)});
    EXPECT_EQ(document->at(0).toDate(), day);
    EXPECT_EQ(document->at(1).toInt(), 0);
    // The sum is a floating total, so it is compared within a tolerance.
    EXPECT_NEAR(document->at(2).toDouble(), 138, 1e-9);
    // The working copy and the posted requirement name the document; the posting is a draft.
    EXPECT_EQ(value(QStringLiteral("SELECT id_ex FROM MENUTR1 WHERE IDM1=?"), {Id(draft)}),
              done.expenseDocument);
    // PerformIssue writes the posted requirement's id back into the request. The repeat below then
    // reuses it through the same r.
    EXPECT_GT(r.requirementId, 0);
    const auto posted =
        db().queryFirst(QStringLiteral("SELECT id_ex, status, STOIM FROM MENUTR WHERE IDM=?"),
                        {Id(r.requirementId)});
    EXPECT_EQ(posted->at(0).toInt64(), done.expenseDocument);
    EXPECT_EQ(posted->at(1).toInt(), 0);
    EXPECT_DOUBLE_EQ(posted->at(2).toDouble(), 12.5);

    // A second run writes the same lines again into the same document.
    m_prompts->queueAnswer(prompt::Answer::Yes);
    // Five lines after the repeat, not ten, means the earlier lines are replaced rather than added
    // to.
    EXPECT_EQ(PerformIssue(db(), r).expenseDocument, done.expenseDocument);
    EXPECT_EQ(lines(done.expenseDocument).size(), 5u);
    EXPECT_EQ(rows("expence_docum"), 1);
    EXPECT_EQ(schemaObjects(), before);
}

// Beets have no stock, yet each whole need still lands on the only beet batch. The gram batch
// receives potatoes converted into its own unit, so 1.9 becomes 1900.
TEST_F(IssueTest, WithoutStockTheWholeNeedGoesToTheLastBatchAndUnitsConvert) {
    // Beets all issued before the day; potatoes kept in grams.
    const auto gone = stocked(beet, 1, QDate(2026, 3, 1));
    expense(gone, 1, QDate(2026, 3, 3), true);
    const auto grams = stocked(potato, 3000, QDate(2026, 3, 1), std::nullopt, gram);
    const auto elsewhere = stocked(potato, 50, QDate(2026, 3, 1), std::nullopt, kg,
                                   storage(QStringLiteral("Склад 2")));
    (void)elsewhere;
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    auto r = request(draft);
    // Limiting the issue to store keeps the 50 in the other storage out of the draw.
    r.storeId = store;
    // Silent suppresses the shortage question, even though beets run short here.
    r.silent = true;
    const IssueResult done = PerformIssue(db(), r);
    EXPECT_TRUE(m_prompts->texts().isEmpty());
    using L = std::tuple<std::int64_t, std::int64_t, double>;
    EXPECT_EQ(
        lines(done.expenseDocument),
        (std::vector<L>{
            {young, gone, 0.8}, {young, grams, 1900}, {older, gone, 0.5}, {older, grams, 250}}));
}

TEST_F(IssueTest, ASilentRepeatKeepsEveryStatusAndTheDocumentItHas) {
    stocked(beet, 5, QDate(2026, 3, 1));
    stocked(potato, 5, QDate(2026, 3, 1));
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    auto first = request(draft);
    const IssueResult done = PerformIssue(db(), first);
    // Statuses are set to −1 so the silent repeat can show that it does not reset them to the 0 a
    // normal issue writes.
    db().execute(QStringLiteral("UPDATE expence_docum SET status=-1"));
    db().execute(QStringLiteral("UPDATE MENUTR SET status=-1"));
    auto again = request(draft);
    // Reusing the first requirement's id makes the repeat update that requirement. The single
    // MENUTR row checked below confirms no second one is posted.
    again.requirementId = first.requirementId;
    again.silent = again.fromSharedIds = again.keepStatuses = true;
    EXPECT_EQ(PerformIssue(db(), again).expenseDocument, done.expenseDocument);
    EXPECT_EQ(again.requirementId, first.requirementId);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM expence_docum")), -1);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM MENUTR")), -1);
    EXPECT_EQ(rows("MENUTR"), 1);
}

TEST_F(IssueTest, DigitsComeFromTheRuleElseFromTheSetting) {
    // A rule value of 1 gives 0 digits and 4 gives 3. An empty value gives 3, which by the test's
    // name comes from the setting.
    EXPECT_EQ(IssueDigits(db::Value(1)), 0);
    EXPECT_EQ(IssueDigits(db::Value(4)), 3);
    EXPECT_EQ(IssueDigits(db::Value()), 3);
}

} // namespace
