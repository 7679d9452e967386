// The stock a menu-requirement draws from: balances by store, without the day menu's own
// issue, rounded as each use asks.
#include "requirementfixture.h"

#include "menureq/requirementbalances.h"
#include "menureq/requirementdraft.h"

namespace {

using namespace menureq;

class BalanceTest : public RequirementKitchen {
protected:
    double balance(std::int64_t product, std::int64_t storeId, std::int64_t leftOut,
                   GramRounding rounding = GramRounding::None) {
        const auto all = ProductBalances(db(), day, storeId, leftOut, {product}, rounding);
        return all.empty() ? -1 : all.begin()->second;
    }
};

TEST_F(BalanceTest, StoresDatesDraftsAndWholeGramsDecideTheBalance) {
    const auto other = storage(QStringLiteral("Склад 2"));
    stocked(beet, 2, QDate(2026, 3, 1));
    stocked(beet, 3, QDate(2026, 3, 1), std::nullopt, kg, other);
    stocked(beet, 7, QDate(2026, 3, 11));                            // after the day
    batch(beet, receipt(QDate(2026, 3, 2), false), store, kg, 9, 1); // a draft receipt
    opening(beet, store, kg, 0.25, 1, std::nullopt);                 // counts from 1990
    const auto eaten = stocked(beet, 1, QDate(2026, 3, 1));
    expense(eaten, 0.5, day, true);                 // on the day itself: counts
    writeOff(eaten, 0.5, QDate(2026, 3, 12), true); // after the day: does not
    EXPECT_DOUBLE_EQ(balance(beet, 0, -1), 2 + 3 + 0.25 + 0.5);
    EXPECT_DOUBLE_EQ(balance(beet, store, -1), 2 + 0.25 + 0.5);
    EXPECT_DOUBLE_EQ(balance(beet, other, -1), 3);
    EXPECT_DOUBLE_EQ(balance(potato, 0, -1), -1); // no batch at all

    // Grams: 0.5 g and 1.5 g rounded half to even before the division.
    const auto salt = product(QStringLiteral("Соль"), 0, kg);
    stocked(salt, 0.5, QDate(2026, 3, 1), std::nullopt, gram, other);
    EXPECT_DOUBLE_EQ(balance(salt, other, -1, GramRounding::WholeGrams), 0);
    stocked(salt, 1, QDate(2026, 3, 1), std::nullopt, gram, other);
    EXPECT_DOUBLE_EQ(balance(salt, other, -1, GramRounding::WholeGrams), 0.002);
}

TEST_F(BalanceTest, TheDayMenusOwnIssueIsLeftOutFoundThroughItsLink) {
    const auto b = stocked(beet, 5, QDate(2026, 3, 1));
    const auto own =
        add(QStringLiteral("expence_docum"),
            {{QStringLiteral("status"), -1}, {QStringLiteral("ddate"), db::Value::fromDate(day)}});
    add(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(b)},
                                    {QStringLiteral("quantity"), 2},
                                    {QStringLiteral("id_expence_docum"), Id(own)}});
    // Last year's day menu of the same number has an approved requirement too: its issue is
    // not this day menu's.
    const auto lastYear = newDayMenu(QDate(2025, 3, 10), QStringLiteral("7"));
    const auto old =
        add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1},
                                       {QStringLiteral("id_ex"), 999},
                                       {QStringLiteral("nom_m"), QStringLiteral("7")}});
    add(QStringLiteral("MENUTM"),
        {{QStringLiteral("IDM"), Id(old)}, {QStringLiteral("ID_day_menu"), Id(lastYear)}});
    EXPECT_EQ(ApprovedExpenseOfDayMenu(db(), dayMenu), -1);
    const auto mine =
        add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1},
                                       {QStringLiteral("id_ex"), Id(own)},
                                       {QStringLiteral("nom_m"), QStringLiteral("7")}});
    add(QStringLiteral("MENUTM"),
        {{QStringLiteral("IDM"), Id(mine)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
    EXPECT_EQ(ApprovedExpenseOfDayMenu(db(), dayMenu), own);

    // The editor's activation writes the stock before the issue into every line of a product.
    const auto draft = BuildRequirementFromDayMenu(db(), dayMenu);
    db().execute(QStringLiteral("UPDATE MENUTR_POINT1 SET ost=NULL"));
    const QStringList before = schemaObjects();
    RefreshDraftBalances(db(), draft, dayMenu, 0, own);
    EXPECT_EQ(rows("MENUTR_POINT1", "id_product=? AND ost=5", {Id(beet)}), 2);
    EXPECT_EQ(rows("MENUTR_POINT1", "id_product=? AND ost=0", {Id(potato)}), 3);
    RefreshDraftBalances(db(), draft, dayMenu, 0, -1);
    EXPECT_EQ(rows("MENUTR_POINT1", "id_product=? AND ost=3", {Id(beet)}), 2);
    EXPECT_EQ(schemaObjects(), before);
}

TEST_F(BalanceTest, AllStoresCountBatchesOfAStoreThatIsGoneOrOfNone) {
    stocked(beet, 2, QDate(2026, 3, 1));
    const auto gone = stocked(beet, 3, QDate(2026, 3, 1), std::nullopt, kg, store + 100);
    const auto none = stocked(beet, 0.5, QDate(2026, 3, 1));
    db().execute(QStringLiteral("UPDATE storage SET IDSS=NULL WHERE id=?"), {Id(none)});
    EXPECT_DOUBLE_EQ(balance(beet, 0, -1), 5.5);
    EXPECT_DOUBLE_EQ(balance(beet, store, -1), 2);
    std::vector<std::int64_t> drawn;
    for (const IssueBatch& b : IssueBatches(db(), day, 0, {beet}))
        drawn.push_back(b.batchId);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), gone), drawn.end());
    EXPECT_EQ(IssueBatches(db(), day, store, {beet}).size(), 1u);
}

} // namespace
