// The OK command of a stock document: save, then approve or keep as a draft, with the rows
// that depend on the document.
#include "documentfixture.h"

#include "stock/documentapproval.h"

namespace {

using stock::ApprovalOutcome;

// Fixture that stands in for the editor's side effects: each ApprovalHooks callback records into
// the members below, so a test can assert which reposts, closes and requirement openings
// RunOkCommand asked for.
class ApprovalTest : public DocumentTest {
protected:
    // The lambdas capture this, so the hooks stay usable only while the fixture lives. A new set
    // is built for each RunOkCommand call, but all sets write into the same vectors and counters,
    // so these accumulate across calls in one test.
    stock::ApprovalHooks hooks() {
        stock::ApprovalHooks h;
        h.repostLater = [this](const QDate& d) { reposted.push_back(d); };
        h.closeEditor = [this] { ++closed; };
        h.openRequirement = [this](std::int64_t menu, std::int64_t req) {
            opened.push_back({menu, req});
        };
        // The argument is ignored and the current value of chosen is returned at call time, so a
        // test sets chosen before the run it affects.
        h.chooseRequirement = [this](std::int64_t) { return chosen; };
        // This always reports zero written-off rows.
        h.writeOffExpired = [] { return std::int64_t{0}; };
        h.openRequirementJournal = [this] { ++journal; };
        return h;
    }
    // The row is dated with the fixture's day, and its status comes from the flag through
    // db::Value::fromBool.
    std::int64_t dayMenu(const QString& number, bool approved) {
        return add(QStringLiteral("day_menu"),
                   {{QStringLiteral("nom"), number},
                    {QStringLiteral("ddate"), db::Value::fromDate(day)},
                    {QStringLiteral("status"), db::Value::fromBool(approved)}});
    }
    // The counter is pre-incremented, so successive expense documents in one test are numbered
    // "1", "2" and so on, and their numbers never clash.
    std::int64_t expenseDoc(bool approved) {
        return add(QStringLiteral("expence_docum"),
                   {{QStringLiteral("№docum"), QString::number(++numbers)},
                    {QStringLiteral("ddate"), db::Value::fromDate(day)},
                    {QStringLiteral("status"), db::Value::fromBool(approved)}});
    }
    // Two rows are written: a menutr row tied to the expense through id_ex, and a menutm row
    // linking that requirement to the day menu. Passing 0 as the expense leaves the requirement
    // without an expense. The returned id is matched against menutr's idm column, so status
    // lookups on menutr pass "idm" as the key.
    std::int64_t requirement(std::int64_t menu, std::int64_t expense, bool approved,
                             const QString& nom = {}) {
        const auto idm = add(QStringLiteral("menutr"),
                             {{QStringLiteral("id_ex"), Id(expense)},
                              {QStringLiteral("status"), db::Value::fromBool(approved)},
                              {QStringLiteral("nom_m"), nom},
                              {QStringLiteral("date"), db::Value::fromDate(day)}});
        add(QStringLiteral("menutm"),
            {{QStringLiteral("idm"), Id(idm)}, {QStringLiteral("id_day_menu"), Id(menu)}});
        return idm;
    }
    // Both the table and the key column are spliced into the SQL text with arg. Only the id is
    // bound as a parameter.
    int status(const QString& table, std::int64_t id, const QString& key = QStringLiteral("id")) {
        return db()
            .scalar(QStringLiteral("SELECT status FROM %1 WHERE %2=?").arg(table, key), {Id(id)})
            .toInt();
    }
    // An existing document opened for editing.
    stock::DocumentSession opened_(int kind, std::int64_t id, const QString& number) {
        // newDocument fills the number, date and time fields for the fixture's day.
        stock::DocumentSession s = newDocument(kind, number, day);
        // Setting the id makes any save update this existing row instead of inserting a new one.
        s.documentId = id;
        // With the flag at 0 the header save writes nothing, as NothingChangedSavesNothing shows.
        // A test sets it to -1 when the header must be rewritten.
        s.modifiedFlag = 0;
        return s;
    }

    // All helper rows and opened sessions use this date. The receipt test depends on it differing
    // from the receipt's stored date of 1 March.
    const QDate day{2026, 3, 10};
    std::vector<QDate> reposted;
    std::vector<std::pair<std::int64_t, std::int64_t>> opened;
    // This starts empty. Tests assign it before a run that is expected to ask for a requirement.
    std::optional<std::int64_t> chosen;
    int closed = 0, journal = 0, numbers = 0;
};

// The receipt is stored on 1 March as a draft with one batch. It is reopened with the header dated
// 10 March, and Yes approves it. Status becomes -1, the batch's rddate follows to 10 March,
// repostLater receives that new date once, and the editor is closed once.
TEST_F(ApprovalTest, AReceiptWhoseDateChangedMovesItsBatchesAndIsApproved) {
    const auto kg = unit(QStringLiteral("кг"), 1000);
    const auto carrot = product(QStringLiteral("Морковь"), 0, kg);
    const auto r = receipt(QDate(2026, 3, 1), false, QStringLiteral("5"));
    const auto b = batch(carrot, r, storage(QStringLiteral("Склад")), kg, 3, 40);
    stock::DocumentSession s = opened_(24, r, QStringLiteral("5"));
    // The save is forced here, and it is what carries the new date into the document and its
    // batches.
    s.modifiedFlag = -1;
    // This Yes answers the approve, draft or go-back question whose text is checked below.
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Выполнить приход? \"Да\" - выполнить, \"Нет\" - сохранить как "
                             "черновик, \"Отмена\" - вернуться."));
    EXPECT_EQ(status(QStringLiteral("receipt"), r), -1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT rddate FROM storage WHERE id=?"), {Id(b)}).toDate(),
        day);
    EXPECT_EQ(reposted, std::vector<QDate>{day});
    EXPECT_EQ(closed, 1);
}

// The stored order has number "1" and status -1, and the session carries number "2". Cancel still
// leaves the save done, so the number becomes "2", and the status stays -1. A later No on the same
// session drafts the order (status 0). In neither run does an order call repostLater.
TEST_F(ApprovalTest, CancelKeepsTheSaveAndTheOldStatusAndAnOrderRepostsNothing) {
    const auto o = add(QStringLiteral("orders"), {{QStringLiteral("№docum"), QStringLiteral("1")},
                                                  {QStringLiteral("status"), -1}});
    stock::DocumentSession s = opened_(28, o, QStringLiteral("2"));
    s.modifiedFlag = -1;
    m_prompts->queueAnswer(prompt::Answer::Cancel);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::StayOpen);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [№docum] FROM orders")).toString(),
              QStringLiteral("2"));
    EXPECT_EQ(status(QStringLiteral("orders"), o), -1);
    // Only one answer is queued for this second run on the same session.
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Утвердить заказ? \"Да\" - утвердить, \"Нет\" - сохранить как "
                             "черновик, \"Отмена\" - вернуться."));
    EXPECT_EQ(status(QStringLiteral("orders"), o), 0);
    EXPECT_TRUE(reposted.empty());
}

// Two expenses hang on one day menu: this one is a draft and the other is approved. Approving this
// one sets it and its requirement to -1 and puts the other expense and its requirement back to 0.
// The day menu ends at -1, so only one requirement of the menu stays approved.
TEST_F(ApprovalTest, ApprovingAnExpenseMakesItTheDayMenusOneApprovedRequirement) {
    const auto menu = dayMenu(QStringLiteral("3"), false);
    const auto mine = expenseDoc(false);
    const auto other = expenseDoc(true);
    const auto myReq = requirement(menu, mine, false);
    const auto otherReq = requirement(menu, other, true);
    // The modified flag stays 0, so nothing is saved and only statuses change.
    stock::DocumentSession s = opened_(22, mine, QStringLiteral("1"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    EXPECT_EQ(status(QStringLiteral("expence_docum"), mine), -1);
    EXPECT_EQ(status(QStringLiteral("expence_docum"), other), 0);
    EXPECT_EQ(status(QStringLiteral("menutr"), myReq, QStringLiteral("idm")), -1);
    EXPECT_EQ(status(QStringLiteral("menutr"), otherReq, QStringLiteral("idm")), 0);
    EXPECT_EQ(status(QStringLiteral("day_menu"), menu), -1);
}

// The requirement's own day menu goes back to a draft, not another of the same number.
TEST_F(ApprovalTest, ADraftedExpenseDraftsItsRequirementsOwnDayMenu) {
    // Both day menus have number "3", the same date and status approved. The requirement's nom_m
    // "3" matches both, so only its menutm link singles out menu. Drafting the expense must reset
    // that menu and leave the first one at -1. The journal hook is expected not to run.
    const auto lastYear = dayMenu(QStringLiteral("3"), true);
    const auto menu = dayMenu(QStringLiteral("3"), true);
    const auto mine = expenseDoc(true);
    const auto req = requirement(menu, mine, true, QStringLiteral("3"));
    stock::DocumentSession s = opened_(22, mine, QStringLiteral("1"));
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    EXPECT_EQ(status(QStringLiteral("expence_docum"), mine), 0);
    EXPECT_EQ(status(QStringLiteral("menutr"), req, QStringLiteral("idm")), 0);
    EXPECT_EQ(status(QStringLiteral("day_menu"), menu), 0);
    EXPECT_EQ(status(QStringLiteral("day_menu"), lastYear), -1);
    EXPECT_EQ(journal, 0);
}

// Writes to spisanie are made to fail. The header is unmodified, so the failure hits the status
// change itself. The result is StayOpen with the save-error text, the status stays 0, the editor
// is not closed and nothing is reposted.
TEST_F(ApprovalTest, AFailedStatusWriteClosesNothingAndRepostsNothing) {
    const auto w = add(QStringLiteral("spisanie"), {{QStringLiteral("№docum"), QStringLiteral("1")},
                                                    {QStringLiteral("status"), 0}});
    failWritesTo(QStringLiteral("spisanie"));
    stock::DocumentSession s = opened_(25, w, QStringLiteral("1"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::StayOpen);
    EXPECT_TRUE(m_prompts->texts().last().startsWith(
        QStringLiteral("Возникла ошибка при сохранении данных.")));
    EXPECT_EQ(status(QStringLiteral("spisanie"), w), 0);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(reposted.empty());
}

// The first run refuses because no quantity_eating row exists for the menu's points. After 20
// eaters are added, Yes closes the editor and calls openRequirement with requirement 0, since no
// requirement is linked yet. With two linked requirements, the chosen id decides: 0 ends in the
// no-document-chosen message, and first is passed to openRequirement.
TEST_F(ApprovalTest, ADayMenuNeedsEatersAndOpensOrChoosesItsRequirement) {
    const auto menu = dayMenu(QStringLiteral("1"), true);
    stock::DocumentSession s = opened_(11, menu, QStringLiteral("1"));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::StayOpen);
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Сначала введите количество питающихся."));

    const auto point =
        add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(menu)}});
    add(QStringLiteral("quantity_eating"),
        {{QStringLiteral("id_day_menu_point"), Id(point)}, {QStringLiteral("quantity"), 20}});
    m_prompts->queueAnswer(prompt::Answer::Yes);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(menu, std::int64_t{0}));

    const auto first = requirement(menu, 0, false);
    requirement(menu, 0, true);
    // Two answers are queued here, Yes first and then No, and the same pair is queued before the
    // next run.
    m_prompts->queueAnswer(prompt::Answer::Yes);
    m_prompts->queueAnswer(prompt::Answer::No);
    // An id of 0 from chooseRequirement is treated as no choice, as the message checked below
    // shows.
    chosen = 0;
    // The outcome is not checked here, only the last message.
    stock::RunOkCommand(s, fields, db(), hooks());
    EXPECT_EQ(m_prompts->texts().last(), QStringLiteral("Не был выбран документ меню-требования."));
    m_prompts->queueAnswer(prompt::Answer::Yes);
    m_prompts->queueAnswer(prompt::Answer::No);
    chosen = first;
    stock::RunOkCommand(s, fields, db(), hooks());
    EXPECT_EQ(opened.back(), std::make_pair(menu, first));

    // No drafts the day menu, so its status drops from the approved value it was created with to
    // 0.
    m_prompts->queueAnswer(prompt::Answer::No);
    EXPECT_EQ(stock::RunOkCommand(s, fields, db(), hooks()), ApprovalOutcome::Closed);
    EXPECT_EQ(status(QStringLiteral("day_menu"), menu), 0);
}

} // namespace
