// The tablet of a plan-menu: rows, texts and the three cell maps.
#include "planfixture.h"

#include "planmenu/tablet.h"

namespace {

using planmenu::PlanCell;
using planmenu::TabletRowKind;

class TabletTest : public PlanTest {};

TEST_F(TabletTest, MealsGetAsManySlotsAsTheirFullestDay) {
    const auto menu = planMenu(QStringLiteral("Меню"));
    const auto days = planDays(menu, 2);
    const auto eaters = eaterType(QStringLiteral("7-11"), menu);
    const auto breakfast = meal(QStringLiteral("Завтрак"));
    const auto lunch = meal(QStringLiteral("Обед"));
    const auto cat = category(QStringLiteral("Блюда"));
    const auto porridge =
        card(QStringLiteral("Каша"), cat, QStringLiteral("5"), QStringLiteral("12"));
    const auto tea = card(QStringLiteral("Чай"), cat, QStringLiteral("7"));
    const auto bun = card(QStringLiteral("Булка"), cat, QStringLiteral("9"));
    output(porridge, eaters, 200);
    const auto r1 = place(days[0], porridge, breakfast);
    place(days[0], tea, breakfast);
    place(days[0], bun, breakfast);
    const auto r4 = place(days[1], tea, breakfast);
    const auto r5 = place(days[1], bun, lunch);
    const auto t = planmenu::BuildTablet(db(), menu, eaters);
    // Header, breakfast (header, 3 slots of 2 rows, volume, energy), lunch (header, 1 slot,
    // volume, energy) and one trailing row.
    EXPECT_EQ(t.rowCount, 1 + 9 + 5 + 1);
    EXPECT_EQ(t.columnCount, 7);
    EXPECT_EQ(t.text(0, 4), "День 2");
    EXPECT_EQ(t.text(1, 1), "Завтрак");
    EXPECT_EQ(t.text(2, 1), "Каша - 5 (12)");
    EXPECT_EQ(t.text(2, 2), "200");
    EXPECT_EQ(t.text(4, 1), "Чай - 7");
    EXPECT_EQ(t.text(4, 2), "");
    EXPECT_EQ((QStringList{t.text(2, 0), t.text(4, 0), t.text(6, 0)}),
              (QStringList{"1", "2", "3"}));
    EXPECT_EQ(t.rowHeights[2], 480);
    EXPECT_EQ(t.rowHeights[3], 0);
    EXPECT_TRUE(t.text(8, 1).startsWith("Суммарный объем ("));
    EXPECT_TRUE(t.text(9, 1).startsWith("Калорийность ("));
    EXPECT_EQ(t.rowKinds[10], TabletRowKind::MealHeader);
    EXPECT_EQ(t.columnWidths[3], 0);
    // The cell maps, read as the commands read them.
    struct Case {
        int row, column;
        PlanCell expected;
    };
    const Case cases[] = {
        {2, 1, {porridge, breakfast, days[0], r1}}, // a dish
        {2, 2, {porridge, breakfast, days[0], r1}}, // its output
        {4, 4, {0, breakfast, days[1], 0}},         // an empty slot
        {2, 4, {tea, breakfast, days[1], r4}},
        {1, 4, {0, breakfast, days[1], 0}}, // a meal header
        {9, 5, {0, breakfast, days[1], 0}}, // an energy row
        {11, 4, {bun, lunch, days[1], r5}},
        {0, 4, {0, 0, days[1], 0}}, // a day name
        {2, 0, {0, 0, 0, 0}},       // the fixed column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.column);
        EXPECT_EQ(t.cellAt(c.row, c.column), c.expected);
    }
    EXPECT_EQ(t.cellOfRow(r5), std::make_pair(11, 4));
}

TEST_F(TabletTest, AMenuWithoutDaysKeepsOnlyItsCorner) {
    const auto t = planmenu::BuildTablet(db(), planMenu(QStringLiteral("Пустое")), 0);
    EXPECT_EQ(t.rowCount, 1);
    EXPECT_EQ(t.columnCount, 1);
    EXPECT_EQ(t.cellAt(0, 0), PlanCell{});
}

} // namespace
