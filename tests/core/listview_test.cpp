/*
 * Tests core::ListView and core::ListModel with their helper functions. Sorting uses keys kept in
 * data roles for number, text, date and weekday columns, and the sort state flips direction on
 * repeated clicks. The tests also cover column setup, colours, bold and marks, and consistency
 * under QAbstractItemModelTester. FillListViewTemplate builds rows from a main SQL query plus a
 * per-row query, ListCellText formats database values, and GrowRowsToContent sizes table rows to
 * their wrapped text.
 */
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "corefixture.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

namespace {

// A list whose column 0 holds nothing the user reads and column 1 the given cells.
void Fill(core::ListView& list, const QStringList& cells, const QStringList& second = {}) {
    // Column "B" carries a 1, which gives it a right-aligned header. Row keys here start at "0R".
    core::SetListColumns(&list, {{QString()}, {QStringLiteral("A")}, {QStringLiteral("B"), 1}});
    for (qsizetype i = 0; i < cells.size(); ++i)
        list.listModel()->appendRow(
            QString::number(i) + QLatin1Char('R'),
            {QString(), cells[i], i < second.size() ? second[i] : QString()});
}

// Reads through the view, so the result is in sorted order.
QStringList Column(const core::ListView& list, int column) {
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out << list.text(i, column);
    return out;
}

// In each case "ИТОГО:" sorts last in ascending order. Descending is checked as the exact reverse
// of ascending, total row included.
TEST(ListViewSort, EachKindOrdersItsColumnAndTotalsStayLast) {
    const struct {
        int kind;
        QStringList cells;
        QStringList ascending;
    } cases[] = {
        {core::NumberColumn,
         {"5", "ИТОГО:", "12,5", "-3", "", "1.5"},
         {"-3", "", "1.5", "5", "12,5", "ИТОГО:"}},
        {core::TextColumn,
         {"борщ", "ИТОГО:", "Ёж", "Яблоко", "Ель"},
         {"борщ", "Ёж", "Ель", "Яблоко", "ИТОГО:"}},
        {core::DateColumn,
         {"01.02.2026", "ИТОГО:", "15.01.2025", "Нед. 3", "31.12.2025"},
         {"15.01.2025", "31.12.2025", "01.02.2026", "Нед. 3", "ИТОГО:"}},
        {core::WeekdayColumn,
         {"Вс", "ИТОГО:", "Пн", "Сб", "Ср"},
         {"Пн", "Ср", "Сб", "Вс", "ИТОГО:"}},
    };
    for (const auto& c : cases) {
        core::ListView list;
        Fill(list, c.cells);
        // The column number is 1-based: 2 sorts the cells in column index 1.
        core::PrepareListSort(&list, 2, false, c.kind, 1);
        EXPECT_EQ(Column(list, 1), c.ascending) << c.kind;
        core::PrepareListSort(&list, 2, true, c.kind, 1);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Column(list, 1), descending) << c.kind;
    }
}

TEST(ListViewSort, KeysLiveInDataRolesNotInTheCells) {
    // Comma and dot decimals give the same key, so "12,5" and "1.5" sort as numbers.
    EXPECT_EQ(core::ListSortKey(QStringLiteral("12,5"), core::NumberColumn),
              core::ListSortKey(QStringLiteral("12.5"), core::NumberColumn));
    // A day.month.year date becomes its year, month and day digits, so the keys sort in date
    // order.
    EXPECT_EQ(core::ListSortKey(QStringLiteral("15.03.2026"), core::DateColumn),
              QStringLiteral("20260315"));
    EXPECT_EQ(core::ListSortKey(QStringLiteral("Вс"), core::WeekdayColumn), QStringLiteral("06"));
    // Lowercase "вс" is not recognised as a weekday and gets the fallback key passed as the third
    // argument.
    EXPECT_EQ(core::ListSortKey(QStringLiteral("вс"), core::WeekdayColumn, QStringLiteral("k")),
              QStringLiteral("k"));

    core::ListView list;
    Fill(list, {QStringLiteral("7")});
    core::PrepareListSort(&list, 2, false, core::NumberColumn, 0);
    const QModelIndex first = list.model()->index(0, 0);
    // The visible cell stays empty while the sort key and the row key live in their own roles.
    EXPECT_TRUE(first.data().toString().isEmpty());
    EXPECT_FALSE(first.data(core::SortKeyRole).toString().isEmpty());
    EXPECT_EQ(first.data(core::ItemKeyRole).toString(), QStringLiteral("0R"));
}

TEST(ListViewSort, WeekdayCellThatIsNoneKeepsItsKeyAndFirstColumnDoesNothing) {
    core::ListView list;
    Fill(list, {QStringLiteral("Ср"), QStringLiteral("Пн")},
         {QStringLiteral("b"), QStringLiteral("a")});
    // Sorting column index 2 ("b", "a") puts the "Пн" row first.
    core::PrepareListSort(&list, 3, false, core::TextColumn, 0);
    EXPECT_EQ(Column(list, 1), (QStringList{"Пн", "Ср"}));
    // Sorting column 1, the one the user does not read, leaves the order as it was, even in
    // descending order.
    core::PrepareListSort(&list, 1, true, core::TextColumn, 0);
    EXPECT_EQ(Column(list, 1), (QStringList{"Пн", "Ср"}));
    // A cell that names no weekday keeps the key of the text sort, "a", and so sorts after
    // "Ср" (key "02"); an empty key would have put it first.
    list.listModel()->setText(1, 1, QStringLiteral("?"));
    core::PrepareListSort(&list, 2, false, core::WeekdayColumn, 0);
    EXPECT_EQ(Column(list, 2), (QStringList{"b", "a"}));
}

TEST(ListViewSort, SameColumnAgainInvertsTheOrder) {
    core::ListSortState s;
    // The first click ascends and a second click on the same column flips to descending. A new
    // column keeps the current direction, and clicking it again flips it.
    EXPECT_FALSE(s.click(2));
    EXPECT_TRUE(s.click(2));
    EXPECT_TRUE(s.click(3));
    EXPECT_FALSE(s.click(3));
}

TEST(ListViewColumns, SetListColumnsClearsHidesAndUnsorts) {
    core::ListView list;
    list.show();
    Fill(list, {QStringLiteral("б"), QStringLiteral("а")});
    core::PrepareListSort(&list, 2, false, core::TextColumn, 0);
    core::SetListColumns(&list,
                         {{QString()}, {QStringLiteral("Блюдо")}, {QStringLiteral("Выход"), 1}});
    // SetListColumns hides a shown list, drops its rows and replaces its headers.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.rowCount(), 0);
    ASSERT_EQ(list.model()->columnCount(), 3);
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Блюдо"));
    // The 1 in the column spec becomes right alignment in the header.
    EXPECT_TRUE(
        list.model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
        Qt::AlignRight);
    // Rows come in the order they were added until the next sort.
    list.listModel()->appendRow({}, {QString(), QStringLiteral("б")});
    list.listModel()->appendRow({}, {QString(), QStringLiteral("а")});
    EXPECT_EQ(Column(list, 1), (QStringList{"б", "а"}));
}

TEST(ListModel, ColoursBoldAndMarksReachTheView) {
    core::ListView list;
    Fill(list, {QStringLiteral("x"), QStringLiteral("y")},
         {QStringLiteral("1"), QStringLiteral("2")});
    core::ListModel* model = list.listModel();
    model->setColour(0, 2, QColor(0, 0, 128));
    // Column -1 means the whole row, so column 0 turns bold as well.
    model->setBold(1, -1, true);
    const QAbstractItemModel* shown = list.model();
    EXPECT_EQ(shown->index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 0, 128));
    EXPECT_FALSE(shown->index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(shown->index(1, 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->isBold(1, 0));
    // A mark paints the readable cells red and bold and leaves the row's own look beneath.
    model->setMarked(0, true);
    EXPECT_EQ(model->colour(0, 2), QColor(255, 0, 0));
    EXPECT_TRUE(model->isBold(0, 1));
    // clearMarks reports whether any mark was removed, so the second call returns false.
    EXPECT_TRUE(model->clearMarks());
    EXPECT_FALSE(model->clearMarks());
    EXPECT_EQ(model->colour(0, 2), QColor(0, 0, 128));
    EXPECT_EQ(model->rowOfKey(QStringLiteral("1R")), 1);
    EXPECT_EQ(model->rowOfKey(QStringLiteral("9R")), -1);
}

TEST(ListModel, StaysConsistentUnderTheModelTester) {
    core::ListView list;
    // Fatal mode aborts on the first inconsistent signal, on the source model and on the sorting
    // proxy alike.
    QAbstractItemModelTester sourceTester(list.listModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(list.model(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    Fill(list, {"3", "1", "ИТОГО:", "2"}, {"в", "а", "", "б"});
    core::PrepareListSort(&list, 2, true, core::NumberColumn, 1);
    list.listModel()->setText(0, 2, QStringLiteral("г"));
    list.listModel()->setMarked(1, true);
    list.listModel()->setColour(2, -1, Qt::blue);
    core::PrepareListSort(&list, 3, false, core::TextColumn, 0);
    // After the edit, column index 2 holds "г", "а", "", "б", and sorting it as text gives the
    // empty cell first.
    EXPECT_EQ(Column(list, 2), (QStringList{"", "а", "б", "г"}));
    list.listModel()->clearRows();
    EXPECT_EQ(list.rowCount(), 0);
    core::SetListColumns(&list, {{}, {}});
}

class ListViewTemplateTest : public CoreDbTest {};

TEST_F(ListViewTemplateTest, FillsFromTheMainRowAndTheRowQuery) {
    db().executeScript(QStringLiteral(R"SQL(
CREATE TABLE dishes (cid INTEGER, pid INTEGER, cname TEXT, nom TEXT, weight DOUBLE);
INSERT INTO dishes VALUES (1, 57, 'Борщ', '  12', 250.5), (2, 58, NULL, '   ', NULL),
  (3, 57, 'Дубль', '1', 1), (4, 60, 'Каша', '7', 2);
CREATE TABLE outs (card INTEGER, "Сад.1" INTEGER, "Ясли" INTEGER);
INSERT INTO outs VALUES (1, 200, 150), (4, NULL, 100);
)SQL"));
    core::ListModel list;
    // The leftover row is there to show that the fill replaces what the model held.
    list.setColumns({{}, {}, {}, {}, {}, {}, {}});
    list.appendRow(QStringLiteral("old"), {QStringLiteral("старое")});
    const std::vector<core::TemplateColumn> columns = {
        {}, // the row's own text
        {QStringLiteral("Блюдо"), QStringLiteral("cname")},
        {QStringLiteral("Номер"), QStringLiteral("[nom]")},
        {QStringLiteral("Сад.1"), QStringLiteral("out")},
        {QStringLiteral("Ясли"), QStringLiteral("out")},
        {QStringLiteral("cname"), QString()},
        {QStringLiteral("Вес"), QStringLiteral("weight")},
    };
    // Main rows are keyed by "p.id" plus "R". In the row query, @id@ takes each main row's "c.id"
    // value: Борщ has key 57 and card 1.
    core::FillListViewTemplate(
        &list, QStringLiteral("SELECT \"Сад.1\" AS \"Сад_1\", \"Ясли\" FROM outs WHERE card=@id@"),
        columns,
        QStringLiteral("SELECT cid AS \"c.id\", pid AS \"p.id\", cname, nom, weight FROM "
                       "dishes ORDER BY cid"),
        QStringLiteral("p.id"));
    // Only the first row with key 57 is kept, so "Дубль" is dropped.
    ASSERT_EQ(list.rowCount(), 3); // the repeated key 57 is listed once
    EXPECT_EQ(list.key(0), QStringLiteral("57R"));
    // "[nom]" keeps the leading spaces. The Сад.1 column takes its value from the row query's
    // Сад_1 field. A spec with a title and no field stays empty, and 250.5 shows with a comma.
    const QStringList first = {"", "Борщ", "  12", "200", "150", "", "250,5"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(list.text(0, c), first[c]) << c;
    EXPECT_EQ(list.key(1), QStringLiteral("58R"));
    for (int c : {1, 2, 3, 4, 6})
        EXPECT_EQ(list.text(1, c), QStringLiteral(" ")) << c;
    // Card 4 has NULL in Сад.1, shown as a space, and 100 in Ясли.
    EXPECT_EQ(list.text(2, 3), QStringLiteral(" "));
    EXPECT_EQ(list.text(2, 4), QStringLiteral("100"));

    core::FillListViewTemplate(&list, QString(), columns,
                               QStringLiteral("SELECT * FROM dishes WHERE cid > 100"),
                               QStringLiteral("pid"));
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ListViewTemplateTest, FilterColumnListsRowsWithAPositiveNumber) {
    db().executeScript(QStringLiteral(
        "CREATE TABLE t (id INTEGER, n DOUBLE); INSERT INTO t VALUES (1, 0), (2, 3), (3, NULL);"));
    core::ListModel list;
    list.setColumns({{}, {}});
    // The trailing 1 makes column 1 a filter: only rows whose n is above zero are kept, so 0 and
    // NULL drop out.
    core::FillListViewTemplate(&list, QString(), {{}, {QStringLiteral("N"), QStringLiteral("n")}},
                               QStringLiteral("SELECT * FROM t"), QStringLiteral("id"), {}, 1);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.key(0), QStringLiteral("2R"));
}

TEST(ListCellText, DatesAndNumbersAsAReaderSeesThem) {
    const struct {
        db::Value value;
        const char* shown;
    } cases[] = {
        {db::Value(QStringLiteral("2026-03-15")), "15.03.2026"},
        {db::Value(QStringLiteral("2026-03-15 00:00:00")), "15.03.2026"},
        {db::Value(QStringLiteral("2026-03-15 08:05:00")), "15.03.2026 8:05:00"},
        {db::Value(QStringLiteral("2026-13-45")), "2026-13-45"},
        {db::Value(QStringLiteral("12-03-2026")), "12-03-2026"},
        {db::Value(12.5), "12,5"},
        {db::Value(7), "7"},
        {db::Value(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::ListCellText(c.value), QString::fromUtf8(c.shown)) << c.shown;
}

// A row grows to its most wrapped text, as the font lays it out in the column; a number, which
// holds no place to break, stays one line however narrow its column, and cells left out by the
// caller are not read.
TEST(GridRows, GrowToTheirWrappedTextsOnly) {
    QTableWidget grid(3, 2);
    grid.setWordWrap(true);
    // With minimum section size 0 the starting height of 4 is kept. Only the rows the predicate
    // accepts are then measured.
    grid.verticalHeader()->setMinimumSectionSize(0);
    grid.setColumnWidth(0, 60);
    grid.setColumnWidth(1, 20);
    for (int r = 0; r < 3; ++r)
        grid.setRowHeight(r, 4);
    QFont large = grid.font();
    large.setPointSize(large.pointSize() * 2);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Молоко коровье пастеризованное")));
    auto* number = new QTableWidgetItem(QStringLiteral("-12345,678"));
    number->setFont(large);
    grid.setItem(1, 1, number);
    grid.setItem(2, 0, new QTableWidgetItem(QStringLiteral("Сыр твердый российский")));
    // The predicate excludes row 2, so that row keeps its height of 4.
    core::GrowRowsToContent(&grid, [](int row, int) { return row != 2; });

    // The text width is the column width minus twice (focus frame margin + 1), and each measured
    // height gets 2 added.
    const int margin =
        2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const QFontMetrics plain(grid.font());
    EXPECT_EQ(grid.rowHeight(0), plain.boundingRect(QRect(0, 0, 60 - margin, 100000),
                                                    Qt::TextWordWrap, grid.item(0, 0)->text())
                                         .height() +
                                     2);
    // At width 60 the first text wraps to more than two lines.
    EXPECT_GT(grid.rowHeight(0), 2 * plain.height());
    // The number has no break points, so in the narrow column it is measured as a single line in
    // its own larger font.
    EXPECT_EQ(grid.rowHeight(1), QFontMetrics(large)
                                         .boundingRect(QRect(0, 0, 20 - margin, 100000),
                                                       Qt::TextWordWrap, number->text())
                                         .height() +
                                     2);
    EXPECT_EQ(grid.rowHeight(2), 4);
}

} // namespace
