// A sheet as it prints: the text a number format shows, the values a column is too narrow
// for, the book's default font that sets the unit of the widths, and a sheet too wide for one
// readable page laid out on pages across.
#include "office/cellfit.h"
#include "office/numberformat.h"
#include "office/pagefit.h"
#include "office/workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

struct Shown {
    double value;
    const char* code;
    const char* text;
};

TEST(PrintFit, NumberFormatsShowWhatTheSpreadsheetShows) {
    const Shown cases[] = {
        {46091, "dd.mm.yyyy", "10.03.2026"},
        {46091.5, "dd.mm.yy hh:mm", "10.03.26 12:00"},
        {1.5, "#0.000", "1,500"},
        {-0.0004, "#0.000", "0,000"},
        {12345.678, "#,##0.00", "12\u00A0345,68"},
        {0.25, "0%", "25%"},
        {0.5, "#.00", ",50"},
        {12, "0.00\" руб.\"", "12,00 руб."},
        {-3, "0;(0)", "(3)"},
        {0, "0;-0;\"-\"", "-"},
        {5, ";;;", ""},
        {2.5, "General", "2,5"},
        {1.0 / 3, "General", "0,333333333"},
        {-1234.56789, "General", "-1234,56789"},
        {123456789012.0, "General", "1,23457E+11"},
        {7, "@", "7"},
    };
    // The format code is streamed into each failure message so the failing case can be told apart.
    for (const Shown& c : cases)
        EXPECT_EQ(FormatCellNumber(c.value, QString::fromUtf8(c.code)), QString::fromUtf8(c.text))
            << c.code;
}

// With an 8-point default font, column A is 7 digits wide and columns B to F are 5.5 each. The
// test expects exactly two hidden values, listed by row. A1 holds a date in one narrow column. Row
// 4 holds 123456.789, which General writes as ten characters in 5.5 digits. The same date over
// A2:C2 gets 18 digits. Text, an upright date in a 60-point row, a ";;;" cell and anything in
// hidden column C are never reported.
TEST(PrintFit, NumbersWiderThanTheirCellAreFoundMergedAreasAndTurnedTextIncluded) {
    Workbook book;
    Sheet& s = book.sheet(0);
    CellStyle base;
    base.fontSize = 8;
    s.styles().setDefault(base);
    s.setColumnWidth(1, 7);
    for (int col = 2; col <= 6; ++col)
        s.setColumnWidth(col, 5.5);
    s.setDate(1, 1, QDate(2026, 3, 10)); // hidden: a date in one narrow column
    s.setDate(2, 1, QDate(2026, 3, 10)); // shown: over three merged columns
    s.merge(CellRange::of(2, 1, 2, 3));
    s.setValue(3, 2, 12.5);       // shown
    s.setValue(4, 2, 123456.789); // hidden: General needs all its digits
    s.setValue(5, 4, QStringLiteral("Всего по документу, руб.")); // text is no number
    s.setValue(6, 5, 46091.0);                                    // shown upright in a high row
    s.setNumberFormat(CellRange::cell(6, 5), QStringLiteral("dd.mm.yyyy"));
    s.setRotation(CellRange::cell(6, 5), 90);
    s.setRowHeight(6, 60);
    s.setValue(7, 6, 5.0); // shown: nothing at all
    s.setNumberFormat(CellRange::cell(7, 6), QStringLiteral(";;;"));
    s.setColumnHidden(3, true);
    s.setValue(8, 3, 123456789.0); // a hidden column prints nothing

    const std::vector<HiddenValue> hidden = HiddenValues(s);
    // If the count differs, the failure prints the whole Describe() list.
    ASSERT_EQ(hidden.size(), 2u) << Describe(hidden).toStdString();
    EXPECT_EQ(hidden[0].row, 1);
    EXPECT_EQ(hidden[0].shown, QStringLiteral("10.03.2026"));
    EXPECT_EQ(hidden[1].row, 4);
    // Describe() names the cell and its shown text first, in the form A1 «text».
    EXPECT_TRUE(Describe(hidden).startsWith(QStringLiteral("A1 «10.03.2026»:")));

    // The same columns measured in digits of a larger default font hold the date.
    base.fontSize = 11;
    // Column widths are counted in digits of the default font. Raising it to 11 points makes
    // column A's 7 digits wider than 45 points. A1 is set back to 8 points, so its date now fits
    // and row 1 drops out.
    s.styles().setDefault(base);
    s.setFontSize(CellRange::cell(1, 1), 8);
    EXPECT_GT(ColumnWidthPoints(s, 1), 45);
    const std::vector<HiddenValue> larger = HiddenValues(s);
    EXPECT_TRUE(std::none_of(larger.begin(), larger.end(),
                             [](const HiddenValue& h) { return h.row == 1; }));
}

// MakeRoomForValues widens only the columns a number lacks room in. The date merged over B3:C3
// (3.5 + 3.5 digits) widens only the last column, C. The text in C4 asks for no width.
TEST(PrintFit, ColumnsWidenAsMuchAsTheirValuesLack) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setColumnWidth(1, 5);
    s.setColumnWidth(2, 3.5);
    s.setColumnWidth(3, 3.5);
    s.setValue(1, 1, 1234567.125); // General: all ten characters
    s.setValue(2, 1, 12.0);
    s.setDate(3, 2, QDate(2026, 3, 10)); // over two merged columns: the second widens
    s.merge(CellRange::of(3, 2, 3, 3));
    s.setValue(4, 3, QStringLiteral("текст не расширяет столбец"));
    // This widens column A for 1234567.125, which General shows in full; 12 already fits beside
    // it.
    MakeRoomForValues(s);
    EXPECT_TRUE(HiddenValues(s).empty()) << Describe(HiddenValues(s)).toStdString();
    EXPECT_GT(s.columnWidth(1), 5);
    EXPECT_EQ(s.columnWidth(2), 3.5);
    EXPECT_GT(s.columnWidth(3), 3.5);
    // No more than a little over what it lacks.
    s.setColumnWidth(1, s.columnWidth(1) - 0.5);
    EXPECT_FALSE(HiddenValues(s).empty());
}

// Six columns of 6 digits each, at an 8-point default font. The value in H9 makes the printed
// table reach column H. The test expects exactly rows 2, 5, 7 and 8 to be cut. A1 runs on over
// empty cells and so is not cut, while A2 is stopped by the "№" in C2. The wrapped name in A3:D4
// fits in two lines. "довольствующихся" is a single word too long for A5:B6. The text broken by
// hand in C5:D6 fits. The upright text is longer than row 7's 40 points. The wrapped text in F8
// needs three lines in a default-height row.
TEST(PrintFit, CutTextsAreFoundAndGetTheRoomTheyLack) {
    Workbook book;
    Sheet& s = book.sheet(0);
    CellStyle base;
    base.fontSize = 8;
    s.styles().setDefault(base);
    for (int col = 1; col <= 6; ++col)
        s.setColumnWidth(col, 6);
    s.setRowHeight(5, 18);
    s.setRowHeight(6, 18);
    const QString title = QStringLiteral("МЕНЮ-ТРЕБОВАНИЕ НА ВЫДАЧУ ПРОДУКТОВ ПИТАНИЯ");
    s.setValue(9, 8, 1.0);   // the table prints to column H
    s.setValue(1, 1, title); // runs on over empty cells of the table
    s.setValue(2, 1, title); // covered by its neighbour
    s.setValue(2, 3, QStringLiteral("№"));
    s.setValue(3, 1, QStringLiteral("Масло подсолнечное рафинированное")); // wraps in two rows
    s.merge(CellRange::of(3, 1, 4, 4));
    s.setWrap(CellRange::of(3, 1, 4, 4), true);
    s.setValue(5, 1, QStringLiteral("Количество довольствующихся")); // a word too long
    s.merge(CellRange::of(5, 1, 6, 2));
    s.setWrap(CellRange::of(5, 1, 6, 2), true);
    s.setValue(5, 3, QStringLiteral("Количество довольст-\nвующихся")); // hyphenated: whole
    s.merge(CellRange::of(5, 3, 6, 4));
    s.setWrap(CellRange::of(5, 3, 6, 4), true);
    s.setValue(7, 5, QStringLiteral("Отпуск продуктов со склада")); // upright, too long
    s.setRotation(CellRange::cell(7, 5), 90);
    s.setRowHeight(7, 40);
    s.setColumnWidth(6, 10);
    s.setValue(8, 6, QStringLiteral("Отпуск продуктов со склада")); // wraps in three lines
    s.setWrap(CellRange::cell(8, 6), true);

    // Collects only the row of each cut text, so the test can compare the rows as a list.
    const auto rows = [&s] {
        std::vector<int> cut;
        for (const HiddenValue& h : HiddenTexts(s))
            cut.push_back(h.row);
        return cut;
    };
    EXPECT_EQ(rows(), (std::vector<int>{2, 5, 7, 8})) << Describe(HiddenTexts(s)).toStdString();
    // The covered line wraps, the long word's column widens, rows grow for lines and for the
    // upward text; the text that runs on and the hyphenated one stay as they are.
    MakeRoomForTexts(s);
    // After MakeRoomForTexts nothing is cut. A2 is made to wrap, while A1 keeps running on. Column
    // B widens as the last column of the merge holding the long word. Column D, under the
    // hand-broken text, keeps its 6 digits.
    EXPECT_TRUE(rows().empty()) << Describe(HiddenTexts(s)).toStdString();
    EXPECT_TRUE(s.style(2, 1).wrap);
    EXPECT_FALSE(s.style(1, 1).wrap);
    EXPECT_GT(s.columnWidth(2), 6);
    EXPECT_EQ(s.columnWidth(4), 6);
    // Row 7 grows to fit the upright text, and row 8 grows to hold its wrapped lines.
    EXPECT_GT(s.rowHeight(7), 40);
    EXPECT_GT(s.rowHeight(8), s.defaultRowHeight());
}

// Saves a book to .xlsx and reads it back. The sheet's default style (style 0, Arial 8) must
// survive the trip. A1 has no font of its own and reads as 8 points, and A2 keeps its own Calibri
// 11. The title columns and the first title row also come back as saved.
TEST(PrintFit, TheBooksDefaultFontIsWrittenAndReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("шрифт.xlsx"));
    Workbook book;
    CellStyle base;
    base.fontName = QStringLiteral("Arial");
    base.fontSize = 8;
    book.sheet(0).styles().setDefault(base);
    book.sheet(0).setValue(1, 1, QStringLiteral("по умолчанию"));
    book.sheet(0).setValue(2, 1, QStringLiteral("Calibri"));
    book.sheet(0).setFontName(CellRange::cell(2, 1), QStringLiteral("Calibri"));
    book.sheet(0).setFontSize(CellRange::cell(2, 1), 11);
    book.sheet(0).pageSetup().titleFirstCol = 2;
    book.sheet(0).pageSetup().titleLastCol = 3;
    book.sheet(0).pageSetup().titleFirstRow = 4;
    book.sheet(0).pageSetup().titleLastRow = 4;
    book.save(path);

    const Workbook read = Workbook::open(path);
    const Sheet& s = read.sheet(0);
    EXPECT_EQ(s.styles().at(0).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.styles().at(0).fontSize, 8);
    EXPECT_EQ(s.style(1, 1).fontSize, 8);
    EXPECT_EQ(s.style(2, 1).fontName, QStringLiteral("Calibri"));
    EXPECT_EQ(s.style(2, 1).fontSize, 11);
    EXPECT_EQ(s.pageSetup().titleFirstCol, 2);
    EXPECT_EQ(s.pageSetup().titleLastCol, 3);
    EXPECT_EQ(s.pageSetup().titleFirstRow, 4);
}

// Inserting a column at 2 shifts the title columns C:H to D:I. Deleting the six columns 4 to 9
// removes the whole title range, which then reads as column 0.
TEST(PrintFit, TitleColumnsMoveWithInsertedColumns) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.pageSetup().titleFirstCol = 3;
    s.pageSetup().titleLastCol = 8;
    s.insertColumns(2);
    EXPECT_EQ(s.pageSetup().titleFirstCol, 4);
    EXPECT_EQ(s.pageSetup().titleLastCol, 9);
    s.deleteColumns(4, 6);
    EXPECT_EQ(s.pageSetup().titleFirstCol, 0);
}

// A4 landscape with narrow margins: 770 points of width for the table.
Sheet& WideTable(Workbook& book, int pairs) {
    // The default font is 8 points. Paper size 9 is A4, per the comment above. The setup fits the
    // table one page wide with any number of pages down, and repeats columns A:B on every page.
    // After the titles (4 + 30 digits), each pair of 6-digit columns has a header merged over the
    // pair and a value in each of its columns in row 2.
    Sheet& s = book.sheet(0);
    CellStyle base;
    base.fontSize = 8;
    s.styles().setDefault(base);
    PageSetup& page = s.pageSetup();
    page.paperSize = 9;
    page.orientation = PageSetup::Orientation::Landscape;
    page.marginLeft = page.marginRight = 0.4;
    page.fitToPage = true;
    page.fitToWidth = 1;
    page.fitToHeight = 0;
    page.titleFirstCol = 1;
    page.titleLastCol = 2;
    s.setColumnWidth(1, 4);
    s.setColumnWidth(2, 30);
    s.setValue(1, 1, QStringLiteral("№"));
    s.setValue(1, 2, QStringLiteral("Блюдо"));
    for (int p = 0; p < pairs; ++p) {
        const int col = 3 + 2 * p;
        s.setColumnWidth(col, 6);
        s.setColumnWidth(col + 1, 6);
        s.setValue(1, col, QStringLiteral("Продукт %1").arg(p + 1));
        s.merge(CellRange::of(1, col, 1, col + 1));
        s.setValue(2, col, 1.0);
        s.setValue(2, col + 1, 2.0);
    }
    return s;
}

// Eight pairs fit one page at no less than kMinimumPrintScale. SpreadAcrossPages then must leave
// fit-to-page on, add no column breaks and keep the scale.
TEST(PrintFit, ATableThatFitsKeepsItsPageSetUp) {
    Workbook book;
    Sheet& s = WideTable(book, 8);
    const PageSetup before = s.pageSetup();
    ASSERT_GE(PrintScale(s), kMinimumPrintScale);
    SpreadAcrossPages(s);
    EXPECT_TRUE(s.pageSetup().fitToPage);
    EXPECT_TRUE(s.pageSetup().columnBreaks.empty());
    EXPECT_EQ(s.pageSetup().scale, before.scale);
}

// Sixty pairs would shrink below the minimum scale. The setup must therefore drop fit-to-page,
// pick a scale from 60 to 100 and break the columns across pages.
TEST(PrintFit, AWideTableRunsOnPagesAcrossBetweenItsPairsWithItsTitlesRepeated) {
    Workbook book;
    Sheet& s = WideTable(book, 60);
    ASSERT_LT(PrintScale(s), kMinimumPrintScale);
    SpreadAcrossPages(s);
    const PageSetup& page = s.pageSetup();
    EXPECT_FALSE(page.fitToPage);
    EXPECT_GE(page.scale, 60);
    EXPECT_LE(page.scale, 100);
    EXPECT_EQ(page.titleFirstCol, 1);
    EXPECT_EQ(page.titleLastCol, 2);
    ASSERT_FALSE(page.columnBreaks.empty());
    // room is the page width in unscaled points. For example, at scale 80 a 770-point page holds
    // 962.5 points of columns.
    const double room = PrintableWidth(page) * 100 / page.scale;
    const double titles = ColumnWidthPoints(s, 1) + ColumnWidthPoints(s, 2);
    int start = 3;
    // Each break is the first column of a new page. Adding 123, one past the last column, closes
    // the last page. Every page is then checked to hold the titles plus its own columns within
    // room, and to start at the first column of a pair.
    std::vector<int> ends(page.columnBreaks.begin(), page.columnBreaks.end());
    ends.push_back(3 + 2 * 60);
    for (int end : ends) {
        EXPECT_EQ((end - 3) % 2, 0) << "a break inside a pair at column " << end;
        double width = titles;
        for (int col = start; col < end; ++col)
            width += ColumnWidthPoints(s, col);
        EXPECT_LE(width, room) << "page from column " << start;
        start = end;
    }
    // Once fit-to-page is off, PrintScale reports the fixed scale as a fraction.
    EXPECT_EQ(PrintScale(s), page.scale / 100.0);
}

// Fourteen pairs are too wide for portrait at the minimum scale but fit in landscape.
// SpreadAcrossPages only turns the page to landscape and adds no breaks.
TEST(PrintFit, APortraitTableTooWideTurnsToLandscapeWhenThatIsEnough) {
    Workbook book;
    Sheet& s = WideTable(book, 14);
    s.pageSetup().orientation = PageSetup::Orientation::Portrait;
    ASSERT_LT(PrintScale(s), kMinimumPrintScale);
    SpreadAcrossPages(s);
    EXPECT_EQ(s.pageSetup().orientation, PageSetup::Orientation::Landscape);
    EXPECT_TRUE(s.pageSetup().columnBreaks.empty());
    EXPECT_GE(PrintScale(s), kMinimumPrintScale);
}

} // namespace
