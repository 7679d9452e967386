#include "core/listviewhelpers.h"
#include "corefixture.h"

#include <QTreeWidget>

namespace {

// A list whose column 0 holds nothing the user reads and column 1 the given cells.
void Fill(QTreeWidget& list, const QStringList& cells, const QStringList& second = {}) {
    core::SetListColumns(&list, {{QString()}, {QStringLiteral("A")}, {QStringLiteral("B"), 1}});
    for (qsizetype i = 0; i < cells.size(); ++i) {
        auto* item = new QTreeWidgetItem(&list);
        item->setText(1, cells[i]);
        item->setText(2, i < second.size() ? second[i] : QString());
    }
}

QStringList Column(const QTreeWidget& list, int column) {
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(column);
    return out;
}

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
        QTreeWidget list;
        Fill(list, c.cells);
        core::PrepareListSort(&list, 2, false, c.kind, 1);
        EXPECT_EQ(Column(list, 1), c.ascending) << c.kind;
        core::PrepareListSort(&list, 2, true, c.kind, 1);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Column(list, 1), descending) << c.kind;
    }
}

TEST(ListViewSort, KeysLiveInDataRoles) {
    EXPECT_EQ(core::ListSortKey(QStringLiteral("12,5"), core::NumberColumn),
              core::ListSortKey(QStringLiteral("12.5"), core::NumberColumn));
    EXPECT_EQ(core::ListSortKey(QStringLiteral("15.03.2026"), core::DateColumn),
              QStringLiteral("20260315"));
    EXPECT_EQ(core::ListSortKey(QStringLiteral("Вс"), core::WeekdayColumn), QStringLiteral("06"));
    EXPECT_EQ(core::ListSortKey(QStringLiteral("вс"), core::WeekdayColumn, QStringLiteral("k")),
              QStringLiteral("k"));

    QTreeWidget list;
    Fill(list, {QStringLiteral("7")});
    core::PrepareListSort(&list, 2, false, core::NumberColumn, 0);
    QTreeWidgetItem* item = list.topLevelItem(0);
    EXPECT_TRUE(item->text(0).isEmpty());
    EXPECT_FALSE(item->data(0, core::SortKeyRole).toString().isEmpty());
}

TEST(ListViewSort, WeekdayCellThatIsNoneKeepsItsKeyAndFirstColumnDoesNothing) {
    QTreeWidget list;
    Fill(list, {QStringLiteral("Ср"), QStringLiteral("Пн")},
         {QStringLiteral("b"), QStringLiteral("a")});
    core::PrepareListSort(&list, 3, false, core::TextColumn, 0);
    EXPECT_EQ(Column(list, 1), (QStringList{"Пн", "Ср"}));
    core::PrepareListSort(&list, 1, true, core::TextColumn, 0);
    EXPECT_EQ(Column(list, 1), (QStringList{"Пн", "Ср"}));
    // A cell that names no weekday sorts by the key it had before.
    list.topLevelItem(0)->setText(1, QStringLiteral("?"));
    list.topLevelItem(0)->setData(0, core::SortKeyRole, QStringLiteral("09"));
    core::PrepareListSort(&list, 2, false, core::WeekdayColumn, 0);
    EXPECT_EQ(Column(list, 2), (QStringList{"b", "a"}));
}

TEST(ListViewSort, SameColumnAgainInvertsTheOrder) {
    core::ListSortState s;
    EXPECT_FALSE(s.click(2));
    EXPECT_TRUE(s.click(2));
    EXPECT_TRUE(s.click(3));
    EXPECT_FALSE(s.click(3));
}

TEST(ListViewColumns, SetListColumnsClearsAndHides) {
    QTreeWidget list;
    list.show();
    Fill(list, {QStringLiteral("x")});
    core::SetListColumns(&list,
                         {{QString()}, {QStringLiteral("Блюдо")}, {QStringLiteral("Выход"), 1}});
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.topLevelItemCount(), 0);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Блюдо"));
    EXPECT_TRUE(list.headerItem()->textAlignment(2) & Qt::AlignRight);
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
    QTreeWidget list;
    core::SetListColumns(&list, {{}, {}, {}, {}, {}, {}, {}});
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("старое")}));
    const std::vector<core::TemplateColumn> columns = {
        {}, // the item's own text
        {QStringLiteral("Блюдо"), QStringLiteral("cname")},
        {QStringLiteral("Номер"), QStringLiteral("[nom]")},
        {QStringLiteral("Сад.1"), QStringLiteral("out")},
        {QStringLiteral("Ясли"), QStringLiteral("out")},
        {QStringLiteral("cname"), QString()},
        {QStringLiteral("Вес"), QStringLiteral("weight")},
    };
    core::FillListViewTemplate(
        &list, QStringLiteral("SELECT \"Сад.1\" AS \"Сад_1\", \"Ясли\" FROM outs WHERE card=@id@"),
        columns,
        QStringLiteral("SELECT cid AS \"c.id\", pid AS \"p.id\", cname, nom, weight FROM "
                       "dishes ORDER BY cid"),
        QStringLiteral("p.id"));
    ASSERT_EQ(list.topLevelItemCount(), 3); // the repeated key 57 is listed once
    const QTreeWidgetItem* first = list.topLevelItem(0);
    EXPECT_EQ(first->data(0, core::ItemKeyRole).toString(), QStringLiteral("57R"));
    EXPECT_EQ(first->text(1), QStringLiteral("Борщ"));
    EXPECT_EQ(first->text(2), QStringLiteral("  12"));
    EXPECT_EQ(first->text(3), QStringLiteral("200"));
    EXPECT_EQ(first->text(4), QStringLiteral("150"));
    EXPECT_EQ(first->text(5), QString());
    EXPECT_EQ(first->text(6), QStringLiteral("250,5"));
    const QTreeWidgetItem* blank = list.topLevelItem(1);
    EXPECT_EQ(blank->data(0, core::ItemKeyRole).toString(), QStringLiteral("58R"));
    for (int c : {1, 2, 3, 4, 6})
        EXPECT_EQ(blank->text(c), QStringLiteral(" ")) << c;
    EXPECT_EQ(list.topLevelItem(2)->text(3), QStringLiteral(" "));
    EXPECT_EQ(list.topLevelItem(2)->text(4), QStringLiteral("100"));

    core::FillListViewTemplate(&list, QString(), columns,
                               QStringLiteral("SELECT * FROM dishes WHERE cid > 100"),
                               QStringLiteral("pid"));
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(ListViewTemplateTest, FilterColumnListsRowsWithAPositiveNumber) {
    db().executeScript(QStringLiteral(
        "CREATE TABLE t (id INTEGER, n DOUBLE); INSERT INTO t VALUES (1, 0), (2, 3), (3, NULL);"));
    QTreeWidget list;
    core::SetListColumns(&list, {{}, {}});
    core::FillListViewTemplate(&list, QString(), {{}, {QStringLiteral("N"), QStringLiteral("n")}},
                               QStringLiteral("SELECT * FROM t"), QStringLiteral("id"), {}, 1);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->data(0, core::ItemKeyRole).toString(), QStringLiteral("2R"));
}

} // namespace
