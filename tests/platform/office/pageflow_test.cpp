// A sheet as it runs down its pages: the breaks keep merged areas, signature blocks and a
// heading with its table's first rows on one page; a text its format hides, type too small
// and a wide table without its naming columns are found.
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

// A long framed table of 120 rows under a heading at row 3 (rows 5 to 124), a product's name
// merged over two rows every other row, and a signature block under it.
Sheet& LongForm(Workbook& book) {
    Sheet& s = book.sheet(0);
    s.setValue(1, 1, QStringLiteral("Технологическая карта № 80"));
    s.setValue(3, 1, QStringLiteral("Наименование"));
    s.setValue(3, 2, QStringLiteral("Количество"));
    s.setTableBorders(CellRange::of(3, 1, 124, 2));
    for (int row = 5; row <= 123; row += 2) {
        s.merge(CellRange::of(row, 1, row + 1, 1));
        s.setValue(row, 1, QStringLiteral("Продукт %1").arg(row));
        s.setValue(row, 2, 1.5);
    }
    s.setValue(126, 1, QStringLiteral("Бухгалтер"));
    s.setValue(127, 1, QStringLiteral("(подпись)"));
    s.setValue(128, 1, QStringLiteral("Кладовщик"));
    s.setValue(129, 1, QStringLiteral("(подпись)"));
    return s;
}

bool Cuts(const std::vector<int>& starts, int top, int bottom) {
    for (int start : starts)
        if (start > top && start <= bottom)
            return true;
    return false;
}

TEST(PageFlow, BreaksKeepMergedAreasSignatureBlocksAndHeadingsOnOnePage) {
    // Each height of the rows puts a page's natural end elsewhere.
    for (double height : {12.75, 15.0, 18.0, 21.5}) {
        Workbook book;
        Sheet& s = LongForm(book);
        for (int row = 1; row <= 129; ++row)
            s.setRowHeight(row, height);
        BreakPagesDown(s);
        const std::vector<int> starts = PageStarts(s);
        ASSERT_GE(starts.size(), 2u) << height;
        EXPECT_TRUE(SplitBlocks(s).empty()) << height;
        for (int row = 5; row <= 123; row += 2)
            EXPECT_FALSE(Cuts(starts, row, row + 1)) << height << " row " << row;
        // The block with the table's last row stays whole.
        EXPECT_FALSE(Cuts(starts, 124, 129)) << height;
        // The heads of the table repeat on every page.
        EXPECT_EQ(s.pageSetup().titleFirstRow, 3) << height;
        EXPECT_EQ(s.pageSetup().titleLastRow, 4) << height;
    }
}

TEST(PageFlow, APageNeverEndsWithTheRepeatedHeadAlone) {
    // A framed header fills most of the first page; the table's head follows, then a meal whose
    // merged label keeps its rows together and cannot share the first page.
    Workbook book;
    Sheet& s = book.sheet(0);
    for (int row = 1; row <= 39; ++row) {
        s.setValue(row, 1, QStringLiteral("Сведения %1").arg(row));
        s.setValue(row, 2, 25.0);
    }
    s.setTableBorders(CellRange::of(1, 1, 39, 2));
    s.setValue(41, 2, QStringLiteral("Наименование блюда"));
    s.setValue(42, 2, QStringLiteral("Ед. изм."));
    s.setTableBorders(CellRange::of(41, 1, 100, 3));
    s.merge(CellRange::of(43, 1, 70, 1));
    s.setValue(43, 1, QStringLiteral("Завтрак"));
    for (int row = 43; row <= 100; ++row)
        s.setValue(row, 3, 0.25);
    s.pageSetup().titleFirstRow = 41;
    s.pageSetup().titleLastRow = 42;
    BreakPagesDown(s);
    const std::vector<int> starts = PageStarts(s);
    ASSERT_GE(starts.size(), 2u);
    EXPECT_FALSE(Cuts(starts, 41, 43));
    EXPECT_FALSE(Cuts(starts, 43, 70));
    EXPECT_TRUE(SplitBlocks(s).empty());
}

TEST(PageFlow, ABoldHeadingLineStaysWithTheTextUnderIt) {
    // Wherever the page's end falls, "Технология приготовления" goes with its first line.
    for (int heading = 40; heading <= 70; ++heading) {
        Workbook book;
        Sheet& s = book.sheet(0);
        for (int row = 1; row <= 80; ++row)
            s.setValue(row, 1, QStringLiteral("Строка %1").arg(row));
        s.setValue(heading, 1, QStringLiteral("Технология приготовления"));
        s.setBold(CellRange::of(heading, 1, heading, 1), true);
        BreakPagesDown(s);
        EXPECT_FALSE(Cuts(PageStarts(s), heading, heading + 1)) << heading;
    }
}

TEST(PageFlow, ABlockTallerThanAPageIsCutWhereItMust) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.merge(CellRange::of(1, 1, 200, 1));
    s.setValue(1, 1, QStringLiteral("Обед"));
    s.setValue(200, 2, 1.0);
    BreakPagesDown(s);
    EXPECT_GE(PageStarts(s).size(), 3u);
    EXPECT_TRUE(SplitBlocks(s).empty());
}

TEST(PageFlow, AFormatWithAnEmptyTextSectionHidesTexts) {
    const std::pair<const char*, bool> cases[] = {
        {"General", true},   {"@", true},           {"0.00", true},    {"0;-0;\"-\"", true},
        {";;;", false},      {"0;0;0;", false},     {"0;0;0;@", true}, {"0;0;0;\"x\"@", true},
        {"\";\";;;", false}, {"\"a;b;c;d\"", true},
    };
    for (const auto& [code, shows] : cases)
        EXPECT_EQ(FormatShowsText(QString::fromUtf8(code)), shows) << code;

    Workbook book;
    Sheet& s = book.sheet(0);
    s.setNumberFormat(CellRange::of(1, 1, 3, 1), QStringLiteral(";;;"));
    s.setValue(1, 1, QStringLiteral("Бухгалтер"));
    s.setValue(2, 1, 42.0); // a key the form hides on purpose
    const std::vector<HiddenValue> hidden = TextsHiddenByFormat(s);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].shown, QStringLiteral("Бухгалтер"));
}

TEST(PageFlow, TheSmallestTypeSetsTheSmallestScaleOfPagesAcross) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.pageSetup().orientation = PageSetup::Orientation::Landscape;
    s.pageSetup().fitToPage = true;
    s.pageSetup().fitToHeight = 0;
    s.setFontSize(CellRange::of(1, 1, 60, 80), 8);
    for (int row = 1; row <= 60; ++row) {
        s.setValue(row, 1, QStringLiteral("Продукт %1").arg(row));
        for (int col = 2; col <= 80; ++col)
            s.setValue(row, col, 12.5);
    }
    s.setTableBorders(CellRange::of(1, 1, 60, 80));
    ASSERT_LT(SmallestPrintedType(s), kSmallestPrintedType);
    SpreadAcrossPages(s);
    EXPECT_GE(SmallestPrintedType(s), kSmallestPrintedType - 1e-9);
    EXPECT_GT(PagesAcross(s), 1);
    // The names head every page across.
    EXPECT_EQ(s.pageSetup().titleFirstCol, 1);
    EXPECT_EQ(s.pageSetup().titleLastCol, 1);
}

// Cards one after another, each a name row over rows of text: the cards a print keeps whole.
std::vector<KeptRows> Cards(Sheet& s, const std::vector<int>& sizes) {
    std::vector<KeptRows> cards;
    int row = 1;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        s.setValue(row, 1, QStringLiteral("Карта %1").arg(i + 1));
        s.setBold(CellRange::cell(row, 1), true);
        for (int k = 1; k <= sizes[i]; ++k)
            s.setValue(row + k, 1, QStringLiteral("Строка %1").arg(k));
        cards.push_back({row, row + sizes[i], {row}});
        row += sizes[i] + 2;
    }
    return cards;
}

TEST(PageFlow, PagesBreakOnlyBetweenTheGroupsAPrintKeeps) {
    // Cards of 20 rows and more: about two to a page; breaks fall between them.
    Workbook book;
    Sheet& s = book.sheet(0);
    const std::vector<KeptRows> cards = Cards(s, {20, 25, 18, 22, 30, 19, 21});
    BreakPagesDown(s, false, cards);
    const std::vector<int> starts = PageStarts(s);
    ASSERT_GE(starts.size(), 3u);
    for (const KeptRows& card : cards)
        EXPECT_FALSE(Cuts(starts, card.top, card.bottom)) << card.top;
    // The breaks leave room for the spreadsheet's own measure: no page is filled to its foot.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        double used = 0;
        for (int row = starts[i]; row < starts[i + 1]; ++row)
            used += RowHeightPoints(s, row);
        EXPECT_LE(used, PageRoom(s)) << starts[i];
    }
}

TEST(PageFlow, AGroupTallerThanAPageNamesEveryPageItContinuesOn) {
    Workbook book;
    Sheet& s = book.sheet(0);
    std::vector<KeptRows> cards = Cards(s, {10, 130});
    BreakPagesDown(s, false, cards);
    const std::vector<int> starts = PageStarts(s);
    ASSERT_GE(starts.size(), 3u);
    // The short card stays whole; the long one opens every page it continues on.
    EXPECT_FALSE(Cuts(starts, 1, 11));
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(s.text(starts[i], 1), QStringLiteral("Карта 2")) << starts[i];
    // Every row of the card is still there once, after the copies of its name.
    int rows = 0;
    for (int row = 13; row <= s.rowCount(); ++row)
        rows += s.text(row, 1).startsWith(QStringLiteral("Строка"));
    EXPECT_EQ(rows, 130);
    // Laid out again (the saving does), the pages stay as they are.
    BreakPagesDown(s);
    EXPECT_EQ(PageStarts(s), starts);
}

TEST(PageFlow, ATableWidensToItsPageAndNoFurther) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.pageSetup().orientation = PageSetup::Orientation::Landscape;
    s.setColumnWidth(1, 2);
    s.setColumnWidth(2, 40);
    s.setColumnWidth(3, 11);
    s.setValue(1, 2, QStringLiteral("Наименование блюда"));
    s.setValue(1, 3, 100.0);
    const double before =
        ColumnWidthPoints(s, 1) + ColumnWidthPoints(s, 2) + ColumnWidthPoints(s, 3);
    WidenToPage(s, 2, 3);
    const double after =
        ColumnWidthPoints(s, 1) + ColumnWidthPoints(s, 2) + ColumnWidthPoints(s, 3);
    const double room = PrintableWidth(s.pageSetup());
    EXPECT_LT(before, room * 0.6);
    EXPECT_GT(after, room * 0.9);
    EXPECT_LE(after, room * 0.96);
    EXPECT_EQ(PagesAcross(s), 1);
    EXPECT_GT(s.columnWidth(3), 11);
    // A table as wide as its page grows no wider.
    WidenToPage(s, 2, 3);
    EXPECT_LE(ColumnWidthPoints(s, 1) + ColumnWidthPoints(s, 2) + ColumnWidthPoints(s, 3),
              room * 0.96);
}

} // namespace
