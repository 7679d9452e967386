// Posting a working copy into the saved menu-requirement tables, and its cost.
#include "requirementfixture.h"

#include "menureq/requirementcost.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementposting.h"

namespace {

using namespace menureq;

// Builds on the requirement kitchen fixture with three helpers: a posting request for its day
// menu, an already saved requirement of that day menu, and a read of one row's status. In every
// check below, -1 stands for approved and 0 for a draft.
class PostingTest : public RequirementKitchen {
protected:
    // Every request targets the fixture's day menu with the cost 99.5, which the first test reads
    // back from STOIM, and asks for the day menu's status to be updated. The store, the saved
    // requirement id and keepStatuses stay at the request's defaults, so a first posting writes a
    // new requirement.
    PostingRequest posting(std::int64_t draft, bool approve = false) {
        PostingRequest r;
        r.dayMenuId = dayMenu;
        r.draftId = draft;
        r.cost = 99.5;
        r.approve = approve;
        r.updateDayMenu = true;
        return r;
    }
    // A saved requirement of the day menu with its expense document.
    std::pair<std::int64_t, std::int64_t> savedRequirement(bool approved, bool documentApproved) {
        // The expense document is written first so the requirement head can point at it through
        // id_ex. The MENUTM row is what ties the head to the day menu. The pair returned is the
        // requirement id, then the document id.
        const auto document = add(QStringLiteral("expence_docum"),
                                  {{QStringLiteral("status"), documentApproved ? -1 : 0}});
        const auto r = add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), approved ? -1 : 0},
                                                      {QStringLiteral("id_ex"), Id(document)}});
        add(QStringLiteral("MENUTM"),
            {{QStringLiteral("IDM"), Id(r)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
        return {r, document};
    }
    // Table and key names go into the SQL text through arg, because a bound parameter can only
    // carry a value; only the id is bound.
    int status(const char* table, const char* key, std::int64_t id) {
        return db()
            .scalar(QStringLiteral("SELECT status FROM %1 WHERE %2=?")
                        .arg(QLatin1String(table), QLatin1String(key)),
                    {Id(id)})
            .toInt();
    }
};

TEST_F(PostingTest, ANewRequirementIsWrittenAndLaterPostingsRewriteTheSameOne) {
    // The working copy lives in MENUTR1 and MENUTR_POINT1 under the returned id; posting copies it
    // into MENUTR, MENUTM and MENUTR_POINT.
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    // The schema is read again at the end, so posting twice may add or drop no schema object.
    const QStringList before = schemaObjects();
    auto r = posting(draft);
    r.storeId = store;
    // PostRequirement writes the id of the new head back into r, and the second posting below
    // relies on that.
    PostRequirement(db(), r);
    ASSERT_GT(r.requirementId, 0);
    const auto head = db().queryFirst(
        QStringLiteral("SELECT date, STOIM, status, nom_m, date_m FROM MENUTR WHERE IDM=?"),
        {Id(r.requirementId)});
    EXPECT_EQ(head->at(0).toDate(), day);
    EXPECT_DOUBLE_EQ(head->at(1).toDouble(), 99.5);
    EXPECT_EQ(head->at(2).toInt(), 0);
    EXPECT_EQ(head->at(3).toString(), QStringLiteral("7"));
    EXPECT_EQ(rows("MENUTM", "IDM=? AND ID_day_menu=? AND IDSkl=?",
                   {Id(r.requirementId), Id(dayMenu), Id(store)}),
              1);
    // Menu by meals: the lines keep their meal.
    EXPECT_EQ(rows("MENUTR_POINT", "IDM=? AND id_eating=?", {Id(r.requirementId), Id(lunch)}),
              rows("MENUTR_POINT1", "IDM1=?", {Id(draft)}));

    // Changing the working copy's date and dropping its beet lines shows two things: a repost
    // takes the date from the day menu rather than the copy, and it replaces the saved lines
    // instead of adding to them.
    db().execute(QStringLiteral("UPDATE MENUTR1 SET date='2026-04-01'"));
    db().execute(QStringLiteral("DELETE FROM MENUTR_POINT1 WHERE id_product=?"), {Id(beet)});
    const auto id = r.requirementId;
    // A negative store clears the link's store, so IDSkl reads 0 afterwards.
    r.storeId = -1;
    // With requirementId already set, the same head is rewritten: the id stays and MENUTR still
    // holds a single row.
    PostRequirement(db(), r);
    EXPECT_EQ(r.requirementId, id);
    EXPECT_EQ(rows("MENUTR"), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT date FROM MENUTR")).toDate(), day);
    EXPECT_EQ(value(QStringLiteral("SELECT IDSkl FROM MENUTM")), 0);
    EXPECT_EQ(rows("MENUTR_POINT", "id_product=?", {Id(beet)}), 0);
    EXPECT_EQ(schemaObjects(), before);
}

TEST_F(PostingTest, ADishServedAtTwoMealsKeepsBothLinesAndReopensTheSame) {
    // After this update the working copy's lines carry no meal (seven lines with a null id_eating
    // below). The borsch served at lunch and at supper for the same eaters therefore yields two
    // identical lines, and the check after posting shows both are kept rather than merged.
    db().execute(QStringLiteral("UPDATE type_menu SET status=1"));
    const auto supper =
        add(QStringLiteral("eating"), {{QStringLiteral("ename"), QStringLiteral("Ужин")}});
    serve(dayMenu, borsch, supper, {{young, 4}});
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    EXPECT_EQ(rows("MENUTR_POINT1", "IDM1=? AND id_eating IS NULL", {Id(draft)}), 7);
    auto r = posting(draft);
    PostRequirement(db(), r);
    EXPECT_EQ(rows("MENUTR_POINT", "IDM=? AND id_product=? AND id_type_eating=? AND id_card=?",
                   {Id(r.requirementId), Id(beet), Id(young), Id(borsch)}),
              2);
    // Reopening builds a new working copy from the saved lines. The product/eater/quantity list is
    // read in IDMP1 order, so the comparison checks order as well as content.
    const auto reopened = OpenSavedRequirement(db(), dayMenu, r.requirementId);
    const QString lines = QStringLiteral(
        "SELECT group_concat(id_product||'/'||id_type_eating||'/'||kolv, ' ') FROM (SELECT * "
        "FROM MENUTR_POINT1 WHERE IDM1=? ORDER BY IDMP1)");
    EXPECT_EQ(db().scalar(lines, {Id(reopened)}).toString(),
              db().scalar(lines, {Id(draft)}).toString());
}

TEST_F(PostingTest, ApprovingTurnsTheDayMenusOtherRequirementsIntoDrafts) {
    // Another requirement of the same day menu, approved together with its expense document.
    const auto [other, otherDocument] = savedRequirement(true, true);
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    auto r = posting(draft, true);
    PostRequirement(db(), r);
    EXPECT_EQ(status("MENUTR", "IDM", r.requirementId), -1);
    // Approving the new requirement turns the other one and its document back to drafts and
    // approves the day menu.
    EXPECT_EQ(status("MENUTR", "IDM", other), 0);
    EXPECT_EQ(status("expence_docum", "id", otherDocument), 0);
    EXPECT_EQ(status("day_menu", "id", dayMenu), -1);

    // keepStatuses rewrites everything but the statuses.
    db().execute(QStringLiteral("UPDATE MENUTR SET status=-1 WHERE IDM=?"), {Id(other)});
    // The other requirement was set back to approved by hand, so its status staying -1 shows the
    // flag at work. The cost of 1 shows that the rest is still written.
    r.approve = false;
    r.keepStatuses = true;
    r.cost = 1;
    PostRequirement(db(), r);
    EXPECT_EQ(status("MENUTR", "IDM", r.requirementId), -1);
    EXPECT_EQ(status("MENUTR", "IDM", other), -1);
    EXPECT_EQ(value(QStringLiteral("SELECT STOIM FROM MENUTR WHERE IDM=?"), {Id(r.requirementId)}),
              1);
}

TEST_F(PostingTest, ADraftLeavesTheDayMenuApprovedOnlyWhileAnotherRequirementKeepsIt) {
    // Each case gives whether stock keeping is on (INF.VestSkl), whether another approved
    // requirement exists, whether its expense document is approved, and the day menu's status
    // expected after a draft is posted. Without stock keeping, the other approved requirement
    // alone keeps the day menu at -1; with stock keeping, its document must be approved too; with
    // no other requirement, the day menu falls to 0.
    struct Case {
        bool stockKeeping;
        bool other;
        bool otherDocumentApproved;
        int dayMenuAfter;
    };
    for (const Case c : {Case{false, true, false, -1}, Case{true, true, false, 0},
                         Case{true, true, true, -1}, Case{false, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.stockKeeping << c.other << c.otherDocumentApproved);
        // The previous case's saved rows are removed and the day menu is approved again, so each
        // case starts from the same state.
        db().execute(QStringLiteral("DELETE FROM MENUTR"));
        db().execute(QStringLiteral("DELETE FROM MENUTM"));
        db().execute(QStringLiteral("UPDATE INF SET VestSkl=?"),
                     {db::Value::fromBool(c.stockKeeping)});
        db().execute(QStringLiteral("UPDATE day_menu SET status=-1"));
        if (c.other)
            savedRequirement(true, c.otherDocumentApproved);
        auto r = posting(BuildRequirementFromDayMenu(db(), dayMenu));
        PostRequirement(db(), r);
        EXPECT_EQ(status("day_menu", "id", dayMenu), c.dayMenuAfter);
    }
}

TEST_F(PostingTest, AFailedPostingLeavesTheFileAsItWas) {
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    // The trigger makes every insert into the saved lines fail. Approval is asked for, so
    // afterwards an empty MENUTR and MENUTM and an unapproved day menu show that the whole posting
    // was undone together.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON MENUTR_POINT BEGIN "
                                "SELECT RAISE(ABORT,'refused'); END"));
    auto r = posting(draft, true);
    EXPECT_THROW(PostRequirement(db(), r), db::Error);
    EXPECT_EQ(rows("MENUTR") + rows("MENUTM"), 0);
    EXPECT_NE(status("day_menu", "id", dayMenu), -1);
}

TEST_F(PostingTest, TheTotalCostFollowsThePriceMode) {
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    db().execute(QStringLiteral("UPDATE card_recipes SET cost=10"));
    // Planned product prices: 50 a kilogram. Borsch: 80 g beets + 40 g potatoes for 10 young,
    // 100 + 50 g for 5 older; the garnish 150 g for 10 young.
    const double products = (0.08 + 0.04) * 50 * 10 + (0.1 + 0.05) * 50 * 5 + 0.15 * 50 * 10;
    // Planned card prices: 10 per 100 g of output.
    const double cards = 10 * (10 * 200 + 5 * 250 + 10 * 150) / 100.0;
    // With the fixture's numbers, products comes to 60 + 37.5 + 75 = 172.5 and cards to 10 × 4750
    // / 100 = 475. Without stock keeping, mode 0 prices by products, 1 by cards and 2 gives
    // nothing; with stock keeping, mode 1 prices by products and mode 2 by cards.
    struct Case {
        bool stockKeeping;
        int mode;
        double total;
    };
    for (const Case c : {Case{false, 0, products}, Case{false, 1, cards}, Case{false, 2, 0},
                         Case{true, 1, products}, Case{true, 2, cards}}) {
        SCOPED_TRACE(testing::Message() << c.stockKeeping << c.mode);
        db().execute(QStringLiteral("UPDATE INF SET VestSkl=?"),
                     {db::Value::fromBool(c.stockKeeping)});
        db().execute(QStringLiteral("UPDATE day_menu SET filtr=?"), {c.mode});
        EXPECT_NEAR(RequirementTotalCost(db(), dayMenu, draft), c.total, 1e-9);
    }
    // Markup: the general one when the card has none.
    db().execute(QStringLiteral("UPDATE INF SET VestSkl=0, NACEN=-1, NACEN_PR=10"));
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=0"));
    EXPECT_NEAR(RequirementTotalCost(db(), dayMenu, draft), products * 1.1, 1e-9);
    // A comma works as the decimal separator, and text that is not a number gives 0.
    EXPECT_DOUBLE_EQ(CostFromText(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(CostFromText(QStringLiteral("руб")), 0);
}

TEST_F(PostingTest, TheLastDeliveryTotalPricesTheCopyInTheChosenStoreWithOneMarkupRule) {
    // Stock keeping and the general markup of 10 % are switched on. Borsch gets its own 20 %, and
    // the garnish's 0 falls back to the general rate.
    db().execute(QStringLiteral("UPDATE INF SET VestSkl=-1, NACEN=-1, NACEN_PR=10"));
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=0"));
    db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=20 WHERE id=?"), {Id(borsch)});
    db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=0 WHERE id=?"), {Id(garnish)});
    const auto other = storage(QStringLiteral("Склад 2"));
    // Adds a received batch of 10 kg of the product, in the given store, on the given day, at the
    // given price.
    const auto priced = [&](std::int64_t product, const QDate& on, std::int64_t in, double price) {
        batch(product, receipt(on, true), in, kg, 10, price);
    };
    // For beets, the latest delivery up to the day menu is on the 5th, where the dearer 60 wins;
    // the one on the 12th comes after the day menu and is ignored. For potatoes, the price is 30
    // in the fixture's store and 90 later in the other one.
    priced(beet, QDate(2026, 3, 1), store, 40);
    priced(beet, QDate(2026, 3, 5), store, 55);
    priced(beet, QDate(2026, 3, 5), store, 60);  // the dearest of the latest day
    priced(beet, QDate(2026, 3, 12), store, 99); // after the day menu
    priced(potato, QDate(2026, 3, 2), store, 30);
    priced(potato, QDate(2026, 3, 4), other, 90);
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    // Drawn for all eaters: borsch 0,8 + 0,5 kg of beets and 0,4 + 0,25 kg of potatoes, the
    // garnish 1,5 kg of potatoes. Borsch carries its own 20 %, the garnish (0) the general 10 %.
    struct Case {
        std::int64_t store;
        double total;
    };
    // Store 0 looks at all stores, so potatoes take the later 90; the chosen store uses its own
    // 30; the other store has no beets, which then add nothing. For store 0: (78 + 58.5) × 1.2 +
    // 148.5 = 312.3.
    for (const Case c : {Case{0, (1.3 * 60 + 0.65 * 90) * 1.2 + 1.5 * 90 * 1.1},     // 312,3
                         Case{store, (1.3 * 60 + 0.65 * 30) * 1.2 + 1.5 * 30 * 1.1}, // 166,5
                         Case{other, 0.65 * 90 * 1.2 + 1.5 * 90 * 1.1}}) {           // 218,7
        SCOPED_TRACE(c.store);
        EXPECT_NEAR(RequirementTotalCost(db(), dayMenu, draft, c.store), c.total, 1e-9);
    }
    // Markup off: the bare prices.
    db().execute(QStringLiteral("UPDATE INF SET NACEN=0"));
    // With the markup off and the default store, the total is 78 + 2.15 × 90 = 78 + 193.5 = 271.5.
    EXPECT_NEAR(RequirementTotalCost(db(), dayMenu, draft), 1.3 * 60 + 2.15 * 90, 1e-9);
}

} // namespace
