// The day-menu dialog: the plan-menu types by display name, the pages, the restriction to
// one organisation and OK's warning and pairs.
#include "mtdialogsfixture.h"

#include "menureq/frmdaymenu.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using namespace menureq;

class DayMenuTest : public MtTest {
protected:
    std::int64_t planType(const QString& name, std::optional<int> season, int status,
                          int dayCount = 1) {
        const auto id = menuType(name, season);
        db().execute(QStringLiteral("UPDATE type_menu SET status=? WHERE id=?"), {status, Id(id)});
        for (int d = 1; d <= dayCount; ++d)
            add(QStringLiteral("days"),
                {{QStringLiteral("dname"), QStringLiteral("День %1").arg(d)},
                 {QStringLiteral("id_type_menu"), Id(id)}});
        return id;
    }
};

TEST_F(DayMenuTest, NamesCarryTheSeasonAndTheOrganisationAndLongOnesAreCut) {
    planType(QStringLiteral("Б"), std::nullopt, 2);
    planType(QStringLiteral("А"), 4, 1);
    planType(QStringLiteral("В"), 9, 0);
    menuType(QStringLiteral("Без дней"));
    const auto items = LoadPlanTypes(db());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].displayName, QStringLiteral("А (летний) по категориям блюд"));
    EXPECT_EQ(items[1].displayName, QStringLiteral("Б по приемам пищи"));
    EXPECT_EQ(items[2].displayName, QStringLiteral("В (летне-осенний) по категориям блюд"));
    const QString sixty(60, QChar(0x44F));
    EXPECT_EQ(PlanTypeCaption(sixty), sixty);
    EXPECT_EQ(PlanTypeCaption(sixty + QLatin1Char('!')), sixty.left(57) + QStringLiteral("..."));
}

TEST_F(DayMenuTest, PagesHoldNineThenEightItemsInTheirLoadRows) {
    EXPECT_EQ(PlanPageAfter(0, 1, 20), 1);
    EXPECT_EQ(PlanPageAfter(2, 1, 20), 2);
    EXPECT_EQ(PlanPageAfter(0, -1, 20), 0);
    EXPECT_EQ(PlanPageAfter(0, 1, 9), 1);
    EXPECT_EQ(PlanPageAfter(0, 1, 7), 0);
    std::vector<int> shown[3];
    for (int page = 0; page < 3; ++page)
        for (int item = 0; item < 20; ++item)
            if (PlanItemVisible(item, page))
                shown[page].push_back(item);
    EXPECT_EQ(shown[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(shown[1], (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(shown[2], (std::vector<int>{17, 18, 19}));
    EXPECT_EQ(PlanItemRow(17), 8);
    EXPECT_EQ(PlanItemRow(18), 0);

    for (int i = 0; i < 10; ++i)
        planType(QStringLiteral("План %1").arg(i, 2, 10, QLatin1Char('0')), std::nullopt, 2);
    FrmDayMenu dialog;
    ASSERT_EQ(dialog.ticks().size(), 10u);
    EXPECT_FALSE(dialog.ticks()[9]->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.ticks()[8]->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.ticks()[9]->y(), dialog.ticks()[0]->y());
    dialog.Cmd1_Click(1);
    EXPECT_EQ(dialog.page(), 1);
    EXPECT_TRUE(dialog.ticks()[9]->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.ticks()[8]->isVisibleTo(&dialog));
    dialog.Cmd1_Click(1);
    EXPECT_EQ(dialog.page(), 1);
    dialog.Cmd1_Click(0);
    EXPECT_TRUE(dialog.ticks()[0]->isVisibleTo(&dialog));
}

TEST_F(DayMenuTest, ATickedTypeAdmitsOnlyTypesOrganisedTheSameWay) {
    planType(QStringLiteral("А"), std::nullopt, 2);
    planType(QStringLiteral("Б"), std::nullopt, 1);
    planType(QStringLiteral("В"), std::nullopt, 2);
    FrmDayMenu dialog;
    dialog.ticks()[0]->setChecked(true);
    dialog.Ch1_Click(0);
    EXPECT_TRUE(dialog.days()[0]->isEnabled());
    EXPECT_FALSE(dialog.ticks()[1]->isEnabled());
    EXPECT_TRUE(dialog.ticks()[2]->isEnabled());
    dialog.ticks()[0]->setChecked(false);
    dialog.Ch1_Click(0);
    EXPECT_FALSE(dialog.days()[0]->isEnabled());
    EXPECT_TRUE(dialog.ticks()[1]->isEnabled());
}

TEST_F(DayMenuTest, OkWarnsOfATypeWithoutADayAndHandsThePairsInListOrder) {
    const auto summer = planType(QStringLiteral("Летнее"), 4, 2, 2);
    const auto empty = menuType(QStringLiteral("Весеннее"));
    const auto dayOfEmpty =
        add(QStringLiteral("days"), {{QStringLiteral("dname"), QStringLiteral("X")},
                                     {QStringLiteral("id_type_menu"), Id(empty)}});
    FrmDayMenu dialog;
    ASSERT_EQ(dialog.ticks().size(), 2u);
    EXPECT_EQ(dialog.days()[1]->currentIndex(), 0); // the first day chosen
    db().execute(QStringLiteral("DELETE FROM days WHERE id=?"), {Id(dayOfEmpty)});
    dialog.days()[0]->clear(); // a type whose days could not be read
    dialog.ticks()[0]->setChecked(true);
    dialog.ticks()[1]->setChecked(true);
    core::globals().ChangedFlag = 0;
    dialog.OKButton_Click();
    EXPECT_EQ(m_prompts->texts(),
              QStringList{QStringLiteral("Необходимо обязательно выбрат из списка день у плана "
                                         "меню \"Весеннее по приемам пищи\" .")});
    EXPECT_EQ(core::globals().ChangedFlag, 0);
    dialog.ticks()[0]->setChecked(false);
    dialog.days()[1]->setCurrentIndex(1);
    dialog.OKButton_Click();
    EXPECT_EQ(core::globals().ChangedFlag, -1);
    ASSERT_EQ(dialog.chosen().size(), 1u);
    EXPECT_EQ(dialog.chosen()[0].menuTypeId, summer);
    EXPECT_EQ(
        dialog.chosen()[0].dayId,
        db().scalar(QStringLiteral("SELECT max(id) FROM days WHERE id_type_menu=?"), {Id(summer)})
            .toInt64());

    db().execute(QStringLiteral("DELETE FROM days"));
    FrmDayMenu nothing;
    EXPECT_TRUE(nothing.ticks().empty());
    nothing.OKButton_Click();
    EXPECT_TRUE(nothing.chosen().empty());
    EXPECT_EQ(core::globals().ChangedFlag, -1);
}

} // namespace
