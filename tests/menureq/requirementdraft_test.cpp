// The working copy of a menu-requirement and the day-menu dialog.
#include "requirementfixture.h"

#include "core/globals.h"
#include "core/statustext.h"
#include "menureq/frmdaymenu.h"
#include "menureq/requirementbalances.h"
#include "menureq/requirementdraft.h"

#include <QCheckBox>
#include <QComboBox>

#include <tuple>

namespace {

using namespace menureq;

class RequirementTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        kg = unit(QStringLiteral("кг"), 1000);
        beet = product(QStringLiteral("Свекла"), 0, kg);
        const auto menu = menuType(QStringLiteral("Основное"));
        young = eaterType(QStringLiteral("1-4"), menu);
        borsch = card(QStringLiteral("Борщ"), category(QStringLiteral("Супы")));
        line(borsch, beet, 40, 30);
        output(borsch, young, 200);
        dayMenu =
            add(QStringLiteral("day_menu"), {{QStringLiteral("ddate"), db::Value::fromDate(day)},
                                             {QStringLiteral("nom"), QStringLiteral("7")},
                                             {QStringLiteral("SUM"), 512.5},
                                             {QStringLiteral("id_type_menu"), Id(menu)}});
        const auto point =
            add(QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), Id(dayMenu)},
                                                   {QStringLiteral("id_card_recipe"), Id(borsch)}});
        add(QStringLiteral("quantity_eating"), {{QStringLiteral("id_day_menu_point"), Id(point)},
                                                {QStringLiteral("id_type_eating"), Id(young)},
                                                {QStringLiteral("quantity"), 10}});
        store = storage(QStringLiteral("Овощной"));
        stocked = batch(beet, receipt(QDate(2026, 3, 1), true), store, kg, 5, 40);
    }
    const QDate day{2026, 3, 10};
    std::int64_t kg = 0, beet = 0, young = 0, borsch = 0, dayMenu = 0, store = 0, stocked = 0;
};

TEST_F(RequirementTest, ANewCopyHasTheDayMenusDishesPerEaterTypeWithTheirStock) {
    expense(stocked, 1, QDate(2026, 3, 5), true);
    expense(stocked, 1, QDate(2026, 3, 12), true); // after the day menu
    const auto first = BuildRequirementFromDayMenu(db(), dayMenu);
    const auto second = BuildRequirementFromDayMenu(db(), dayMenu);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT nk FROM MENUTR1 WHERE IDM1=?"), {Id(first)}).toInt(), 1);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT nk FROM MENUTR1 WHERE IDM1=?"), {Id(second)}).toInt(),
        2);
    const auto head = db().queryFirst(
        QStringLiteral("SELECT date, stoim, status, id_ex, nom_m FROM MENUTR1 WHERE IDM1=?"),
        {Id(first)});
    EXPECT_EQ(head->at(0).toDate(), day);
    EXPECT_DOUBLE_EQ(head->at(1).toDouble(), 512.5);
    EXPECT_EQ(head->at(2).toInt() + head->at(3).toInt(), 0);
    EXPECT_EQ(head->at(4).toString(), QStringLiteral("7"));
    EXPECT_EQ(rows("MENUTM1", "IDM1=? AND ID_day_menu=?", {Id(first), Id(dayMenu)}), 1);
    const auto lines = db().query(
        QStringLiteral("SELECT id_product, id_type_eating, id_card, kol, kolN, kolv, kolNv, "
                       "output, ost FROM MENUTR_POINT1 WHERE IDM1=?"),
        {Id(first)});
    ASSERT_EQ(lines.size(), 1);
    const db::Row& l = lines.at(0);
    EXPECT_EQ(l.at(0).toInt64(), beet);
    EXPECT_EQ(l.at(1).toInt64(), young);
    EXPECT_EQ(l.at(2).toInt64(), borsch);
    EXPECT_DOUBLE_EQ(l.at(3).toDouble(), 80);
    EXPECT_DOUBLE_EQ(l.at(4).toDouble(), 60);
    EXPECT_DOUBLE_EQ(l.at(5).toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(l.at(6).toDouble(), 0.6);
    EXPECT_EQ(l.at(7).toInt(), 200);
    EXPECT_DOUBLE_EQ(l.at(8).toDouble(), 4);

    ClearRequirementDraft(db(), first);
    EXPECT_EQ(rows("MENUTR1") + rows("MENUTM1") + rows("MENUTR_POINT1"), 3);
}

TEST_F(RequirementTest, ASavedRequirementOpensWithItsStatusAndTheStockBeforeItsOwnIssue) {
    const auto own =
        add(QStringLiteral("expence_docum"),
            {{QStringLiteral("status"), -1}, {QStringLiteral("ddate"), db::Value::fromDate(day)}});
    add(QStringLiteral("expense"), {{QStringLiteral("id_storage"), Id(stocked)},
                                    {QStringLiteral("quantity"), 2},
                                    {QStringLiteral("id_expence_docum"), Id(own)}});
    const auto saved =
        add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1},
                                       {QStringLiteral("id_ex"), Id(own)},
                                       {QStringLiteral("nom_m"), QStringLiteral("7")},
                                       {QStringLiteral("STOIM"), 99}});
    add(QStringLiteral("MENUTM"),
        {{QStringLiteral("IDM"), Id(saved)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
    add(QStringLiteral("MENUTR_POINT"), {{QStringLiteral("IDM"), Id(saved)},
                                         {QStringLiteral("id_product"), Id(beet)},
                                         {QStringLiteral("kol"), 80},
                                         {QStringLiteral("kolv"), 0.8}});
    // The status bar says what runs while it runs, and nothing once it is done.
    QStringList status;
    const core::StatusTextSink previous =
        core::SetStatusTextSink([&status](const QString& text) { status << text; });
    const auto copy = OpenSavedRequirement(db(), dayMenu, saved);
    core::SetStatusTextSink(previous);
    EXPECT_EQ(status,
              (QStringList{QStringLiteral("Идет заполнение меню-требования..."), QString()}));
    const auto head = db().queryFirst(
        QStringLiteral("SELECT status, id_ex, stoim FROM MENUTR1 WHERE IDM1=?"), {Id(copy)});
    EXPECT_EQ(head->at(0).toInt(), -1);
    EXPECT_EQ(head->at(1).toInt64(), own);
    const auto l = db().queryFirst(
        QStringLiteral("SELECT kol, kolv, kolN, kolNv, ost FROM MENUTR_POINT1 WHERE IDM1=?"),
        {Id(copy)});
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->at(0).toDouble(), 80);
    EXPECT_EQ(l->at(2).toDouble() + l->at(3).toDouble(), 0);
    EXPECT_FALSE(l->at(2).isNull());
    EXPECT_DOUBLE_EQ(l->at(4).toDouble(), 5);
    EXPECT_DOUBLE_EQ(ProductStockAtDate(db(), beet, day, 0, -1), 3);
    EXPECT_DOUBLE_EQ(ProductStockAtDate(db(), beet, day, store + 1, -1), 0);
}

// The editor opens on a fresh copy at once: the copy holds the stock its activation would write,
// and the activation writes again only after something was written to the file.
TEST_F(RequirementTest, TheEditorsActivationFindsAFreshCopysStockAndRereadsItAfterAChange) {
    // 4.0006 kg: 4.0 at the product's one decimal, 4.001 at whole grams.
    db().execute(QStringLiteral("UPDATE products SET rule_okr=2 WHERE id=?"), {Id(beet)});
    batch(beet, receipt(QDate(2026, 3, 2), true), store, unit(QStringLiteral("г"), 1), -999.4, 0);
    const auto stockOf = [this](std::int64_t copy) {
        return db()
            .scalar(QStringLiteral("SELECT ost FROM MENUTR_POINT1 WHERE IDM1=?"), {Id(copy)})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(stockOf(BuildRequirementFromDayMenu(db(), dayMenu)), 4);
    const auto copy = BuildRequirementFromDayMenu(db(), dayMenu, NewCopyStock::EditorStock);
    EXPECT_DOUBLE_EQ(stockOf(copy), 4.001);
    const auto unchanged = db().dataStamp();
    RefreshDraftBalances(db(), copy, dayMenu, 0, -1);
    EXPECT_EQ(db().dataStamp(), unchanged);
    EXPECT_DOUBLE_EQ(stockOf(copy), 4.001);

    // Another store, or stock received meanwhile, is counted anew.
    RefreshDraftBalances(db(), copy, dayMenu, store + 1, -1);
    EXPECT_DOUBLE_EQ(stockOf(copy), 0);
    RefreshDraftBalances(db(), copy, dayMenu, 0, -1);
    EXPECT_DOUBLE_EQ(stockOf(copy), 4.001);
    batch(beet, receipt(QDate(2026, 3, 3), true), store, kg, 2, 40);
    RefreshDraftBalances(db(), copy, dayMenu, 0, -1);
    EXPECT_DOUBLE_EQ(stockOf(copy), 6.001);

    // A saved requirement opens with the stock its activation writes: nothing is written again.
    const auto saved = add(QStringLiteral("MENUTR"), {{QStringLiteral("status"), 0}});
    add(QStringLiteral("MENUTM"),
        {{QStringLiteral("IDM"), Id(saved)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
    add(QStringLiteral("MENUTR_POINT"),
        {{QStringLiteral("IDM"), Id(saved)}, {QStringLiteral("id_product"), Id(beet)}});
    const auto reopened = OpenSavedRequirement(db(), dayMenu, saved);
    EXPECT_DOUBLE_EQ(stockOf(reopened), 6.001);
    const auto opened = db().dataStamp();
    RefreshDraftBalances(db(), reopened, dayMenu, 0, -1);
    EXPECT_EQ(db().dataStamp(), opened);
}

class DraftRounding : public RequirementKitchen {};

TEST_F(DraftRounding, QuantitiesAreRoundedByTheProductsRuleFromUnroundedFigures) {
    struct Case {
        const char* name;
        int rule;
        double brutto;
        double kol;
        double kolv; // for 40 eaters, in kilograms
    };
    const std::vector<Case> cases = {{"Мука", 1, 12.3, 13, 1},
                                     {"Сахар", 1, 12.0001, 12, 1},
                                     {"Ванилин", 3, 0.004, 0.004, 0.0002},
                                     {"Масло", 4, 12.5, 12.5, 0.5},
                                     {"Соль", 0, 1.23456, 1.235, 0.049}};
    const auto test = card(QStringLiteral("Проба"), category(QStringLiteral("Выпечка")));
    output(test, young, 100);
    std::vector<std::int64_t> products;
    for (const Case& c : cases) {
        products.push_back(product(QString::fromUtf8(c.name), 0, kg));
        db().update(QStringLiteral("products"), QStringLiteral("id"), Id(products.back()),
                    {{QStringLiteral("rule_okr"), c.rule}});
        line(test, products.back(), c.brutto, c.brutto);
    }
    const auto menuOfDay = newDayMenu(day, QStringLiteral("8"));
    serve(menuOfDay, test, lunch, {{young, 40}});
    core::globals().QuietRequirementBuild = -1;
    const auto draft = BuildRequirementFromDayMenu(db(), menuOfDay);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto l = db().queryFirst(
            QStringLiteral("SELECT kol, kolv, kolN FROM MENUTR_POINT1 WHERE IDM1=? AND "
                           "id_product=?"),
            {Id(draft), Id(products[i])});
        ASSERT_TRUE(l);
        EXPECT_DOUBLE_EQ(l->at(0).toDouble(), cases[i].kol);
        EXPECT_DOUBLE_EQ(l->at(1).toDouble(), cases[i].kolv);
        EXPECT_DOUBLE_EQ(l->at(2).toDouble(), cases[i].kol);
    }

    // Seasonal losses: the gross weight is valid at the lowest percentage (10), March loses 20.
    db().execute(QStringLiteral("UPDATE INF SET Sezonnost=-1"));
    for (const auto& [percent, first, last] : {std::tuple{10, 5, 7}, std::tuple{20, 1, 3}})
        add(QStringLiteral("sezon"), {{QStringLiteral("id_product"), Id(products[3])},
                                      {QStringLiteral("proz"), percent},
                                      {QStringLiteral("mes_n"), first},
                                      {QStringLiteral("mes_o"), last}});
    const auto seasonal = BuildRequirementFromDayMenu(db(), menuOfDay);
    const auto l = db().queryFirst(
        QStringLiteral("SELECT kol, kolN FROM MENUTR_POINT1 WHERE IDM1=? AND id_product=?"),
        {Id(seasonal), Id(products[3])});
    EXPECT_DOUBLE_EQ(l->at(0).toDouble(), 14.06); // 12,5 * 90 / 80, net unchanged
    EXPECT_DOUBLE_EQ(l->at(1).toDouble(), 12.5);
}

} // namespace
