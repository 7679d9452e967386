// The value of a requirement's products per type of eater and of the working copy.
#include "mtdialogsfixture.h"

#include "menureq/print/requirementcost.h"

namespace {

using namespace menureq::print;

class CostTest : public MtTest {
protected:
    double member(CostQuery m, std::int64_t requirement, bool workingCopy, double markup = 0,
                  std::int64_t storeId = 0) {
        return RequirementCostQuery(db(), m,
                                    {young, day, requirement, markup, workingCopy, storeId});
    }
};

TEST_F(CostTest, TheLatestDeliveryPricesEachProductAtItsHighestBatchOfThatDay) {
    const auto req = posted();
    line(req, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200});
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 5);
    batch(beet, receipt(QDate(2026, 3, 8), true), store, kg, 5, 10);
    batch(beet, receipt(QDate(2026, 3, 8), true), store, kg, 5, 12);
    batch(beet, receipt(QDate(2026, 3, 11), true), store, kg, 5, 50); // after the day
    batch(beet, receipt(QDate(2026, 3, 9), false), store, kg, 5, 70); // not posted
    EXPECT_NEAR(member(CostQuery::Grams, req, false), 1.2, 1e-9);     // 100 g at 12 a kg
    EXPECT_NEAR(member(CostQuery::Units, req, false), 12, 1e-9);      // 1 kg at 12
    // A batch bought in grams prices the kilogram at its price times 1000.
    batch(beet, receipt(QDate(2026, 3, 9), true), store, gram, 500, 0.02);
    EXPECT_NEAR(member(CostQuery::Units, req, false), 20, 1e-9);
}

TEST_F(CostTest, OpeningBalancesDateFrom1990AndAStoreLimitsTheBatches) {
    const auto req = posted();
    line(req, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200});
    line(req, {milk, young, borsch, lunch, 200, 200, 2, 2, 200});
    opening(beet, store, kg, 3, 7, std::nullopt);
    const auto other = storage(QStringLiteral("Молочный"));
    batch(milk, receipt(QDate(2026, 3, 2), true), other, kg, 5, 60);
    EXPECT_NEAR(member(CostQuery::Grams, req, false), 0.7 + 12, 1e-9);
    EXPECT_NEAR(member(CostQuery::Grams, req, false, 0, store), 0.7, 1e-9);
    EXPECT_NEAR(member(CostQuery::Grams, req, false, 0, other), 12, 1e-9);
    batch(beet, receipt(QDate(2026, 1, 5), true), store, kg, 5, 9);
    EXPECT_NEAR(member(CostQuery::Grams, req, false, 0, store), 0.9, 1e-9);
}

TEST_F(CostTest, TheMembersReadTheCardsMarkupEachByItsOwnRule) {
    const auto req = posted();
    const auto draftId = draft();
    line(req, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200});
    line(draftId, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200}, true);
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 10);
    struct Case {
        db::Value nacenka;
        double grams, units; // with a general markup of 50%
    } cases[] = {{db::Value(), 1.5, 15}, {db::Value(0), 1.0, 15}, {db::Value(20), 1.2, 12}};
    for (const Case& c : cases) {
        db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=? WHERE id=?"),
                     {c.nacenka, Id(borsch)});
        EXPECT_NEAR(member(CostQuery::GramsWithMarkup, req, false, 50), c.grams, 1e-9);
        EXPECT_NEAR(member(CostQuery::UnitsWithMarkup, draftId, true, 50), c.units, 1e-9);
        EXPECT_NEAR(member(CostQuery::Units, draftId, true, 50), 10, 1e-9);
    }
    // The posted lines are not the working copy's.
    db().execute(QStringLiteral("DELETE FROM menutr_point"));
    EXPECT_NEAR(member(CostQuery::Units, req, false), 0, 1e-9);
    EXPECT_NEAR(member(CostQuery::Units, draftId, true), 10, 1e-9);
}

TEST_F(CostTest, TheWorkingCopysTotalAddsEveryTypeAndRounds) {
    const auto draftId = draft();
    line(draftId, {beet, young, borsch, lunch, 100, 80, 1.0004, 0.8, 200}, true);
    line(draftId, {beet, staff, borsch, lunch, 150, 80, 0.3, 0.2, 250}, true);
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 10);
    settingsRow(QStringLiteral("NACEN=0, NACEN_PR=50"));
    // 10.004 + 3; the markup is off whatever its percent.
    EXPECT_NEAR(СтоимостьЧерновикаМТ(db(), dayMenu, draftId, 0), 13.004, 1e-9);
    settingsRow(QStringLiteral("NACEN=-1, NACEN_PR=10"));
    EXPECT_NEAR(СтоимостьЧерновикаМТ(db(), dayMenu, draftId, 0), 14.304, 1e-9); // 14.3044
    EXPECT_NEAR(СтоимостьЧерновикаМТ(db(), dayMenu, draftId, store + 1), 0, 1e-9);
    EXPECT_NEAR(СтоимостьЧерновикаМТ(db(), dayMenu + 99, draftId, 0), 0, 1e-9);
}

TEST_F(CostTest, ThePrintsCostFollowsTheStockSwitchAndThePriceMode) {
    const auto req = posted();
    line(req, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200});
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 10);
    db().execute(QStringLiteral("UPDATE products SET plpris=20 WHERE id=?"), {Id(beet)});
    db().execute(QStringLiteral("UPDATE card_recipes SET cost=30 WHERE id=?"), {Id(borsch)});
    struct Case {
        int vestSkl;
        db::Value filtr;
        double cost;
    } cases[] = {
        {-1, 0, 1.0},  // 100 g at the last delivery of 10 a kg
        {-1, 1, 2.0},  // 100 g at the planned 20 a kg
        {-1, 2, 60.0}, // 200 g of the dish at 30 per 100 g
        {0, 0, 2.0},   {0, 1, 60.0}, {0, 2, 0.0}, {-1, db::Value(), 0.0},
    };
    for (const Case& c : cases) {
        settingsRow(QStringLiteral("VestSkl=%1, NACEN=0").arg(c.vestSkl));
        db().execute(QStringLiteral("UPDATE day_menu SET filtr=? WHERE id=?"),
                     {c.filtr, Id(dayMenu)});
        EXPECT_NEAR(СтоимостьМТ(db(), young, 10, day, req, dayMenu, 0), c.cost, 1e-9)
            << c.vestSkl << " " << c.filtr.toString().toStdString();
    }
}

TEST_F(CostTest, AZeroCardMarkupMeansNoneByLastDeliveryAndTheGeneralOneAtPlannedPrices) {
    const auto req = posted();
    line(req, {beet, young, borsch, lunch, 100, 80, 1, 0.8, 200});
    batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 10);
    db().execute(QStringLiteral("UPDATE products SET plpris=20 WHERE id=?"), {Id(beet)});
    db().execute(QStringLiteral("UPDATE card_recipes SET nacenka=0 WHERE id=?"), {Id(borsch)});
    settingsRow(QStringLiteral("VestSkl=-1, NACEN=-1, NACEN_PR=25"));
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=0"));
    EXPECT_NEAR(СтоимостьМТ(db(), young, 10, day, req, dayMenu, 0), 1.0, 1e-9);
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=1"));
    EXPECT_NEAR(СтоимостьМТ(db(), young, 10, day, req, dayMenu, 0), 2.5, 1e-9);
    // A requirement whose day menus have no dish lines costs 0 at planned prices only.
    db().execute(QStringLiteral("DELETE FROM day_menu_point"));
    EXPECT_NEAR(СтоимостьМТ(db(), young, 10, day, req, dayMenu, 0), 0, 1e-9);
    db().execute(QStringLiteral("UPDATE day_menu SET filtr=0"));
    EXPECT_NEAR(СтоимостьМТ(db(), young, 10, day, req, dayMenu, 0), 1.0, 1e-9);
}

} // namespace
