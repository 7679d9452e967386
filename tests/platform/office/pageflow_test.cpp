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

} // namespace
