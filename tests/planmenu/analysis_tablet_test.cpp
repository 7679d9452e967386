// The check rows of the plan-menu tablet and the marking of its cells.
#include "analysis_fixture.h"

#include "planmenu/analysis/tabletfigures.h"
#include "planmenu/tablet.h"

#include <map>

using namespace planmenu::analysis;

namespace {

class TabletFiguresTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        menu = menuType(QStringLiteral("Основное"));
        children = eaterType(QStringLiteral("Дети"), menu);
        day1 = day(menu, QStringLiteral("День 1"));
        breakfast = meal(QStringLiteral("Завтрак"));
        lunch = meal(QStringLiteral("Обед"));
        const auto porridge = dish(QStringLiteral("Каша"), 5, 5, 20, 150);
        const auto soup = dish(QStringLiteral("Суп"), 1, 1, 1, 350);
        output(porridge, children, 200);
        output(soup, children, 200);
        plan(day1, breakfast, porridge);
        plan(day1, lunch, soup);
    }
    void volumeLimit(bool range, double low, double high) {
        add(QStringLiteral("sobblud"), {{QStringLiteral("id_type_eating"), Id(children)},
                                        {QStringLiteral("id_eating"), Id(breakfast)},
                                        {QStringLiteral("status"), db::Value::fromBool(range)},
                                        {QStringLiteral("objemMin"), low},
                                        {QStringLiteral("objemMax"), high}});
    }
    void share(std::int64_t mealId, bool range, int p1, int p2) {
        add(QStringLiteral("rasps_call"), {{QStringLiteral("id_eating"), Id(mealId)},
                                           {QStringLiteral("status"), db::Value::fromBool(range)},
                                           {QStringLiteral("proz1"), p1},
                                           {QStringLiteral("proz2"), p2}});
    }
    std::int64_t menu = 0, children = 0, day1 = 0, breakfast = 0, lunch = 0;
};

TEST_F(TabletFiguresTest, VolumeLimitsOfBothKinds) {
    volumeLimit(true, 400, 600);
    TabletFigures range(db(), menu, children);
    MealCheck c = range.check(day1, breakfast, 650);
    EXPECT_EQ(c.volumeText, QStringLiteral("Суммарный объем (400-600г)"));
    EXPECT_TRUE(c.volumeOutside);
    EXPECT_FALSE(range.check(day1, breakfast, 600).volumeOutside);
    db().execute(QStringLiteral("UPDATE sobblud SET status=0"));
    TabletFigures minimum(db(), menu, children);
    c = minimum.check(day1, breakfast, 650);
    EXPECT_EQ(c.volumeText, QStringLiteral("Суммарный объем (400г)"));
    EXPECT_FALSE(c.volumeOutside);
    EXPECT_TRUE(minimum.check(day1, breakfast, 399).volumeOutside);
    // A meal without limits shows 0 and is never out of them.
    EXPECT_EQ(minimum.check(day1, lunch, 5).volumeText, QStringLiteral("Суммарный объем (0г)"));
    EXPECT_FALSE(minimum.check(day1, lunch, 5).volumeOutside);
}

TEST_F(TabletFiguresTest, EnergySharesAgainstTheDistribution) {
    share(breakfast, true, 20, 30);
    share(lunch, false, 70, 0);
    TabletFigures f(db(), menu, children);
    EXPECT_DOUBLE_EQ(f.dayEnergy(day1), 1000);
    MealCheck b = f.check(day1, breakfast, 200);
    EXPECT_EQ(b.energyText, QStringLiteral("Калорийность (20-30%)"));
    EXPECT_DOUBLE_EQ(b.share, 30);
    EXPECT_FALSE(b.energyOutside);
    MealCheck l = f.check(day1, lunch, 200);
    EXPECT_EQ(l.energyText, QStringLiteral("Калорийность (70%)"));
    EXPECT_FALSE(l.energyOutside);
    db().execute(QStringLiteral("UPDATE rasps_call SET proz2=25 WHERE id_eating=?"),
                 {Id(breakfast)});
    EXPECT_TRUE(TabletFigures(db(), menu, children).check(day1, breakfast, 200).energyOutside);
    // A share of the whole requirement above 100 is shown as 100; 0 counts as 100.
    db().execute(QStringLiteral("UPDATE type_menu SET sumdolpotr=500 WHERE id=?"), {Id(menu)});
    EXPECT_DOUBLE_EQ(TabletFigures(db(), menu, children).check(day1, lunch, 0).share, 100);
    db().execute(QStringLiteral("UPDATE type_menu SET sumdolpotr=0 WHERE id=?"), {Id(menu)});
    EXPECT_DOUBLE_EQ(TabletFigures(db(), menu, children).check(day1, lunch, 0).share, 70);
    // A meal without a distribution row is red whenever it has a share.
    db().execute(QStringLiteral("DELETE FROM rasps_call"));
    EXPECT_TRUE(TabletFigures(db(), menu, children).check(day1, lunch, 0).energyOutside);
}

// The tablet writes the check rows from the figures: limits, sums, shares and the red cells.
TEST_F(TabletFiguresTest, TabletCheckRowsWithTheirRedNames) {
    volumeLimit(true, 400, 600);
    share(breakfast, true, 20, 25);
    // Rows: the day names; breakfast from 1 (dish 2, volume 4, energy 5); lunch from 6 (dish
    // 7, volume 9, energy 10).
    planmenu::TabletLayout t = planmenu::BuildTablet(db(), menu, children);
    ASSERT_EQ(t.rowCount, 12);
    struct Case {
        int row, column;
        const char* text;
        bool red;
    };
    const Case cases[] = {
        {4, 1, "Суммарный объем (400-600г)", false},
        {4, 2, "200", true}, // below 400
        {5, 1, "Калорийность (20-25%)", false},
        {5, 2, "30", true}, // above 25
        {9, 1, "Суммарный объем (0г)", false},
        {9, 2, "200", false}, // no limits: never red
        {10, 1, "Калорийность (0%)", false},
        {10, 2, "70", true}, // no distribution: red with any share
        {0, 1, "День 1", true},
        {1, 1, "Завтрак", true},
        {6, 1, "Обед", true},
        {2, 2, "200", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.column);
        EXPECT_EQ(t.text(c.row, c.column), QString::fromUtf8(c.text));
        EXPECT_EQ(t.isRed(c.row, c.column), c.red);
    }
    db().execute(QStringLiteral("UPDATE type_menu SET sumdolpotr=200 WHERE id=?"), {Id(menu)});
    EXPECT_EQ(planmenu::BuildTablet(db(), menu, children).text(10, 2), QStringLiteral("100"));
    // Without a type of eater every sum and share is 0.
    t = planmenu::BuildTablet(db(), menu, 0);
    EXPECT_EQ(t.text(4, 2), QStringLiteral("0"));
    EXPECT_EQ(t.text(5, 2), QStringLiteral("0"));
    EXPECT_FALSE(t.isRed(10, 2));
}

// A grid of cells with their colours, as the marking sees it.
class FakeCells : public TabletCells {
public:
    bool exists(int row, int column) const override { return row < 10 && column < 10; }
    CellPaint paint(int row, int column) const override {
        const auto found = cells.find({row, column});
        return found == cells.end() ? CellPaint{QColor(Qt::white), QColor(Qt::black)}
                                    : found->second;
    }
    void setPaint(int row, int column, const CellPaint& p) override { cells[{row, column}] = p; }
    void setCurrent(int, int) override {}
    bool painted(int row, int column) const {
        return paint(row, column).background == QColor(0, 120, 215);
    }
    std::map<std::pair<int, int>, CellPaint> cells;
};

TEST(TabletMarkerTest, MarksMoveAndTheCopySourceStaysPainted) {
    FakeCells grid;
    const QColor face(240, 240, 240);
    grid.setPaint(0, 1, {face, QColor(Qt::black)}); // a header cell
    CellMark highlighted, marked;
    HighlightTabletCell(grid, 0, 1, highlighted, marked, false);
    HighlightTabletCell(grid, 2, 1, highlighted, marked, false);
    EXPECT_EQ(grid.paint(0, 1).background, face);
    EXPECT_TRUE(grid.painted(2, 1));
    // Copy at (2,1), then clicks on B and C: the source stays painted throughout.
    marked = highlighted;
    HighlightTabletCell(grid, 4, 1, highlighted, marked, true);
    EXPECT_TRUE(grid.painted(2, 1));
    EXPECT_TRUE(grid.painted(4, 1));
    HighlightTabletCell(grid, 6, 1, highlighted, marked, true);
    EXPECT_TRUE(grid.painted(2, 1));
    EXPECT_FALSE(grid.painted(4, 1));
    // Copy at A and click A again: nothing restored; the next plain marking gives A its own
    // colours from before the copy.
    marked = highlighted;
    HighlightTabletCell(grid, 6, 1, highlighted, marked, true);
    EXPECT_TRUE(grid.painted(6, 1));
    HighlightTabletCell(grid, 8, 1, highlighted, marked, false);
    EXPECT_EQ(grid.paint(6, 1).background, QColor(Qt::white));
}

} // namespace
