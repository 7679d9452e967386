// A form wider than its page: the pages across repeat the title columns beside the rows of the
// table only, never a piece of the header or a signature line, and keep through the file; a
// table a page cuts carries its head over when asked.
#include "office/pagefit.h"
#include "office/pageflow.h"
#include "office/workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

// A header over columns A to C, a framed table of rows 5 to 30 over sixty columns named in
// column A, and a signature line under it with its name in column C.
Sheet& WideForm(Workbook& book, int headerRight) {
    Sheet& s = book.sheet(0);
    PageSetup& page = s.pageSetup();
    page.orientation = PageSetup::Orientation::Landscape;
    page.titleFirstCol = 1;
    page.titleLastCol = 1;
    s.setColumnWidth(1, 20);
    s.setValue(1, 1, QStringLiteral("Утверждаю:"));
    s.setValue(2, 1, QStringLiteral("Категория"));
    s.setValue(2, headerRight, QStringLiteral("Дата"));
    s.setValue(5, 1, QStringLiteral("Продукт"));
    s.setTableBorders(CellRange::of(5, 1, 30, 60));
    for (int row = 6; row <= 30; ++row) {
        s.setValue(row, 1, QStringLiteral("Продукт %1").arg(row));
        for (int col = 2; col <= 60; ++col)
            s.setValue(row, col, 1.5);
    }
    s.setValue(32, 1, QStringLiteral("Бухгалтер"));
    s.setValue(32, 3, QStringLiteral("Иванова"));
    s.setValue(33, 1, QStringLiteral("(подпись)"));
    return s;
}

TEST(PagesAcross, TheColumnsPastTheFirstPagePrintOverTheRowsOfTheTableOnly) {
    Workbook book;
    Sheet& s = WideForm(book, 3);
    SpreadAcrossPages(s);
    ASSERT_GT(PagesAcross(s), 1);
    // Repeated over every row, column A carries the header and the signature line across.
    EXPECT_FALSE(StrayRepeats(s).empty());
    PrintContinuationOverItsRows(s);
    EXPECT_TRUE(StrayRepeats(s).empty());
    const PageSetup& page = s.pageSetup();
    ASSERT_TRUE(page.printArea);
    EXPECT_EQ(page.printArea->top, 1);
    EXPECT_EQ(page.printArea->bottom, 33);
    ASSERT_FALSE(page.morePrintAreas.empty());
    for (const CellRange& part : page.morePrintAreas) {
        EXPECT_EQ(part.top, 5);
        EXPECT_EQ(part.bottom, 30);
    }
    EXPECT_EQ(page.morePrintAreas.back().right, 60);

    // The parts keep through the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.xlsx"));
    book.save(path);
    const Workbook read = Workbook::open(path);
    const PageSetup& again = read.sheet(0).pageSetup();
    EXPECT_EQ(again.printArea, page.printArea);
    EXPECT_EQ(again.morePrintAreas, page.morePrintAreas);
    EXPECT_TRUE(StrayRepeats(read.sheet(0)).empty());
}

TEST(PagesAcross, AHeaderWiderThanItsTableNeedsNoRowNamesAcross) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.pageSetup().titleFirstCol = 1;
    s.pageSetup().titleLastCol = 1;
    s.setValue(1, 1, QStringLiteral("Утверждаю:"));
    s.setValue(1, 40, QStringLiteral("Форма № 299"));
    s.setTableBorders(CellRange::of(3, 1, 6, 3));
    for (int row = 3; row <= 6; ++row)
        s.setValue(row, 1, QStringLiteral("Продукт %1").arg(row));
    s.pageSetup().scale = 100;
    ASSERT_GT(PagesAcross(s), 1);
    EXPECT_FALSE(TableRunsAcross(s));
    PrintContinuationOverItsRows(s);
    EXPECT_EQ(s.pageSetup().titleFirstCol, 0);
    EXPECT_TRUE(StrayRepeats(s).empty());
}

TEST(PagesDown, ATableAPageCutsCarriesItsHeadOverWhenAsked) {
    Workbook book;
    Sheet& s = book.sheet(0);
    // Two cards one after another, each a head row over sixty numbered rows.
    for (const int top : {1, 70}) {
        s.setValue(top, 1, QStringLiteral("Рецептура"));
        s.setValue(top + 1, 1, QStringLiteral("№"));
        s.setValue(top + 1, 2, QStringLiteral("Наименование сырья"));
        for (int row = top + 2; row <= top + 61; ++row) {
            s.setValue(row, 1, static_cast<double>(row - top - 1));
            s.setValue(row, 2, QStringLiteral("Продукт"));
        }
        s.setTableBorders(CellRange::of(top + 1, 1, top + 61, 2));
    }
    for (int row = 1; row <= 131; ++row)
        s.setRowHeight(row, 15);
    BreakPagesDown(s, true);
    const std::vector<int> starts = PageStarts(s);
    ASSERT_GE(starts.size(), 2u);
    // Every page that begins inside a card's rows begins with its head.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const CellValue first = s.value(starts[i], 1);
        if (std::holds_alternative<double>(first))
            ADD_FAILURE() << "the page from row " << starts[i] << " begins inside a table";
    }
    EXPECT_TRUE(SplitBlocks(s).empty());
}

TEST(PagesAcross, APrintAreaTooLongForTheFileStillKeepsToItsParts) {
    // A long sheet name and parts over rows of their own each: the list of parts is longer
    // than the file's name of a print area holds.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.xlsx"));
    for (const bool sameRows : {true, false}) {
        Workbook book;
        Sheet& s = book.sheet(0);
        s.setName(QStringLiteral("Меню-требование на выдачу"));
        for (int col = 1; col <= 40; ++col)
            s.setValue(40, col, 1.0);
        PageSetup& page = s.pageSetup();
        page.printArea = CellRange::of(1, 1, 40, 8);
        for (int left = 9; left <= 33; left += 8)
            page.morePrintAreas.push_back(
                CellRange::of(sameRows ? 5 : left / 8, left, 38, left + 7));
        book.save(path);
        const Workbook read = Workbook::open(path);
        const PageSetup& again = read.sheet(0).pageSetup();
        ASSERT_TRUE(again.printArea) << sameRows;
        if (sameRows) {
            // The parts over the same rows, side by side, print as one part.
            EXPECT_EQ(again.printArea, page.printArea);
            ASSERT_EQ(again.morePrintAreas.size(), 1u);
            EXPECT_EQ(again.morePrintAreas.front(), CellRange::of(5, 9, 38, 40));
        } else {
            // Else one area holds them all, never the whole sheet.
            EXPECT_EQ(again.printArea, CellRange::of(1, 1, 40, 40));
            EXPECT_TRUE(again.morePrintAreas.empty());
        }
    }
}

} // namespace
