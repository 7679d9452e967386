// The working copy of a menu-requirement, the re-posting of later requirements and the
// day-menu dialog.
#include "refbooks/bookfixture.h"

#include "core/commandregistry.h"
#include "core/globals.h"
#include "menureq/frmdaymenu.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementrepost.h"

#include <QCheckBox>
#include <QComboBox>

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
    const auto copy = OpenSavedRequirement(db(), dayMenu, saved);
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

TEST_F(RequirementTest, LaterApprovedRequirementsAreIssuedAgainOnlyAfterTwoYes) {
    std::vector<std::int64_t> issued;
    core::RegisterCommand(QStringLiteral("ВыполнитьРасход"), [&issued] {
        issued.push_back(core::globals().RecordId);
        EXPECT_GT(core::globals().WorkingRequirementId, 0);
    });
    const auto requirement = [this](const QDate& date, bool approved) {
        const auto r =
            add(QStringLiteral("MENUTR"), {{QStringLiteral("date"), db::Value::fromDate(date)},
                                           {QStringLiteral("status"), approved ? -1 : 0}});
        add(QStringLiteral("MENUTM"),
            {{QStringLiteral("IDM"), Id(r)}, {QStringLiteral("ID_day_menu"), Id(dayMenu)}});
        return r;
    };
    requirement(QDate(2026, 3, 1), true);
    RepostLaterRequirements(QDate(2026, 3, 2));
    EXPECT_TRUE(m_prompts->texts().isEmpty());

    const auto later = requirement(QDate(2026, 3, 12), true);
    const auto sameDay = requirement(QDate(2026, 3, 2), true);
    requirement(QDate(2026, 3, 20), false);
    m_prompts->queueAnswer(prompt::Answer::No);
    RepostLaterRequirements(QDate(2026, 3, 2));
    EXPECT_EQ(m_prompts->texts().size(), 2);
    EXPECT_TRUE(issued.empty());

    m_prompts->clear();
    m_prompts->queueAnswer(prompt::Answer::Yes);
    m_prompts->queueAnswer(prompt::Answer::Yes);
    RepostLaterRequirements(QDate(2026, 3, 2));
    EXPECT_EQ(issued, (std::vector<std::int64_t>{sameDay, later}));
    EXPECT_EQ(m_prompts->texts().last(),
              QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена."));
    EXPECT_TRUE(m_prompts->texts().first().contains(QStringLiteral("начиная с даты 02.03.2026.")));
    EXPECT_EQ(rows("MENUTR1"), 0);

    // The requirements of the day menu just posted are left out.
    issued.clear();
    m_prompts->queueAnswer(prompt::Answer::Yes);
    RepostLaterRequirements(QDate(2026, 3, 2), dayMenu);
    EXPECT_TRUE(issued.empty());
    core::RegisterCommand(QStringLiteral("ВыполнитьРасход"), {});
}

} // namespace
