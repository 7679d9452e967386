/*
 * Checks the editing operations of a sheet in a workbook, each on a fresh book from the fixture.
 * These cover merges, typed entries read as the spreadsheet reads them, and the shown text of
 * numbers, dates and booleans. They also cover table borders, and row, column and cell insertion
 * and deletion, which move values, styles, heights, merges and formula references together.
 * Copying rows and ranges, renaming, copying and deleting sheets, and auto-fitting columns round
 * it off. Rows come before columns in every call, so (1, 1) is A1.
 */
#include "office/cellfit.h"
#include "office/officeerror.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

// s is bound to book's first sheet, so book must be declared before it for s to be initialized
// from a built workbook.
class SheetTest : public ::testing::Test {
protected:
    Workbook book;
    Sheet& s = book.sheet(0);
};

// Only the top-left cell of a merge holds a value; mergeAt gives the whole range for any cell
// inside it.
TEST_F(SheetTest, CoveredCellsOfAMergeReadEmpty) {
    s.setValue(2, 2, QStringLiteral("заголовок"));
    s.setValue(2, 3, 5.0);
    s.merge(CellRange::of(2, 2, 3, 4));
    EXPECT_EQ(s.text(2, 2), "заголовок");
    EXPECT_TRUE(isEmpty(s.value(2, 3)));
    s.setValue(3, 4, 7.0); // written into a covered cell: still reads empty
    EXPECT_TRUE(isEmpty(s.value(3, 4)));
    EXPECT_EQ(s.mergeAt(3, 4), CellRange::of(2, 2, 3, 4));
}

// The new merge B1:D2 overlaps A1:C1 and A2:C2, so both are dropped. Only the new merge and E5:F6
// remain.
TEST_F(SheetTest, NewMergeReplacesTheOnesItTouches) {
    s.merge(CellRange::of(1, 1, 1, 3));
    s.merge(CellRange::of(2, 1, 2, 3));
    s.merge(CellRange::of(5, 5, 6, 6));
    s.merge(CellRange::of(1, 2, 2, 4));
    ASSERT_EQ(s.merges().size(), 2u);
    EXPECT_EQ(s.mergeAt(1, 1), std::nullopt);
    EXPECT_EQ(s.mergeAt(2, 4), CellRange::of(1, 2, 2, 4));
    EXPECT_EQ(s.mergeAt(6, 6), CellRange::of(5, 5, 6, 6));
}

// typed is what the user enters, and textFormat first gives the cell the "@" format. stored and
// shown are the value and text expected afterwards.
struct Entry {
    const char* typed;
    bool textFormat;
    CellValue stored;
    const char* shown;
};

// Under "@" the entry stays as typed. Otherwise "12,5" becomes 12.5, "05.03.2024" becomes the day
// serial 45356, and a leading apostrophe forces text and is dropped. "1-4" and words stay text.
TEST_F(SheetTest, EntriesAreReadAsTheSpreadsheetReadsTypedText) {
    const Entry cases[] = {
        {"1-4", true, QStringLiteral("1-4"), "1-4"},
        {"007", true, QStringLiteral("007"), "007"},
        {"12,5", true, QStringLiteral("12,5"), "12,5"},
        {"12,5", false, 12.5, "12,5"},
        {"'007", false, QStringLiteral("007"), "007"},
        {"1-4", false, QStringLiteral("1-4"), "1-4"},
        {"05.03.2024", false, 45356.0, "05.03.2024"},
        {"Борщ", false, QStringLiteral("Борщ"), "Борщ"},
    };
    // Each case gets its own row, so a text format set for one case cannot affect the next.
    int row = 1;
    for (const Entry& e : cases) {
        if (e.textFormat)
            s.setNumberFormat(CellRange::cell(row, 1), QStringLiteral("@"));
        s.setEntry(row, 1, QString::fromUtf8(e.typed));
        EXPECT_EQ(s.value(row, 1), e.stored) << e.typed;
        EXPECT_EQ(s.text(row, 1).toStdString(), e.shown) << e.typed;
        ++row;
    }
}

// Decimal comma, dd.mm.yyyy dates, an hour without a leading zero, and TRUE shown as "Истина". The
// used range covers exactly the five written cells.
TEST_F(SheetTest, TextOfNumbersAndDates) {
    s.setValue(1, 1, 1234.5);
    s.setValue(1, 2, -0.125);
    s.setDate(1, 3, QDate(2023, 12, 25));
    s.setDateTime(1, 4, QDateTime(QDate(2024, 1, 2), QTime(9, 5, 7)));
    s.setValue(1, 5, true);
    EXPECT_EQ(s.text(1, 1), "1234,5");
    EXPECT_EQ(s.text(1, 2), "-0,125");
    EXPECT_EQ(s.text(1, 3), "25.12.2023");
    EXPECT_EQ(s.text(1, 4), "02.01.2024 9:05:07");
    EXPECT_EQ(s.text(1, 5), "Истина");
    EXPECT_EQ(s.usedRange(), CellRange::of(1, 1, 1, 5));
}

// setTableBorders draws a medium outline and thin inner lines, and clears any diagonal. In B2:E4,
// C3 gets thin on all four sides, while B2 gets medium on the left and top.
TEST_F(SheetTest, TableBordersMediumOutlineThinInside) {
    s.formatRange(CellRange::cell(3, 3), [](CellStyle& st) {
        st.diagonal = BorderLine::Thin;
        st.diagonalDown = true;
    });
    s.setTableBorders(CellRange::of(2, 2, 4, 5)); // 3 rows by 4 columns
    for (int r = 2; r <= 4; ++r) {
        for (int c = 2; c <= 5; ++c) {
            const CellStyle& st = s.style(r, c);
            EXPECT_EQ(st.left, c == 2 ? BorderLine::Medium : BorderLine::Thin) << r << c;
            EXPECT_EQ(st.right, c == 5 ? BorderLine::Medium : BorderLine::Thin) << r << c;
            EXPECT_EQ(st.top, r == 2 ? BorderLine::Medium : BorderLine::Thin) << r << c;
            EXPECT_EQ(st.bottom, r == 4 ? BorderLine::Medium : BorderLine::Thin) << r << c;
            EXPECT_FALSE(st.diagonalDown || st.diagonalUp);
        }
    }
    s.setTableBorders(CellRange::cell(8, 8));
    const CellStyle& one = s.style(8, 8);
    EXPECT_TRUE(one.left == BorderLine::Medium && one.right == BorderLine::Medium &&
                one.top == BorderLine::Medium && one.bottom == BorderLine::Medium);
    // Outline only keeps the inner lines already there.
    s.setEdge(CellRange::of(10, 1, 11, 2), Sheet::Edge::InsideHorizontal, BorderLine::Dotted);
    // With the extra flag only the outline is drawn. The dotted line between rows 10 and 11 stays
    // as row 10's bottom edge.
    s.setTableBorders(CellRange::of(10, 1, 11, 2), true);
    EXPECT_EQ(s.style(10, 1).bottom, BorderLine::Dotted);
    EXPECT_EQ(s.style(10, 1).top, BorderLine::Medium);
    // A signature line: the bottom edge of the range only.
    s.setEdge(CellRange::of(20, 1, 20, 3), Sheet::Edge::Bottom, BorderLine::Thin);
    EXPECT_EQ(s.style(20, 2).bottom, BorderLine::Thin);
    EXPECT_EQ(s.style(20, 2).top, BorderLine::None);
    EXPECT_EQ(s.style(20, 2).left, BorderLine::None);
}

// A small table: a header merge, lines, a total with a formula, and a row height.
void fillTable(Sheet& s) {
    // The table has A1:C1 merged, labels and 20, 30, 40 in rows 2 to 4, bold only in B3, B5
    // summing B2:B4 and C5 = B3*2. Row 3 is 30 points high and C3:C4 is merged.
    s.setValue(1, 1, QStringLiteral("Шапка"));
    s.merge(CellRange::of(1, 1, 1, 3));
    for (int r = 2; r <= 4; ++r) {
        s.setValue(r, 1, QStringLiteral("строка %1").arg(r));
        s.setValue(r, 2, r * 10.0);
        s.setBold(CellRange::cell(r, 2), r == 3);
    }
    s.setFormulaLocal(5, 2, "=сумм(R2C2:R4C2)");
    s.setFormulaLocal(5, 3, "=R3C2*2");
    s.setRowHeight(3, 30);
    s.merge(CellRange::of(3, 3, 4, 3));
}

// Two rows inserted before row 3 push old row 3 down to row 5. The new rows copy row 2's style but
// stay empty. The sum stretches to B2:B6 and still totals 20 + 30 + 40 = 90. C5's reference moves
// to B5, and the C3:C4 merge moves to C5:C6.
TEST_F(SheetTest, InsertedRowsMoveEverythingBelowAndTakeTheLookAbove) {
    fillTable(s);
    s.insertRows(3, 2);
    EXPECT_EQ(s.text(5, 1), "строка 3");
    EXPECT_TRUE(s.style(5, 2).bold);
    EXPECT_TRUE(s.style(3, 2).bold == s.style(2, 2).bold); // like the row above
    EXPECT_TRUE(isEmpty(s.value(3, 1)));
    EXPECT_EQ(s.rowHeight(5), 30);
    EXPECT_EQ(s.formula(7, 2), "SUM(B2:B6)");
    EXPECT_EQ(s.formula(7, 3), "B5*2");
    EXPECT_EQ(s.number(7, 2), 90);
    EXPECT_EQ(s.mergeAt(6, 3), CellRange::of(5, 3, 6, 3));
    EXPECT_EQ(s.mergeAt(1, 2), CellRange::of(1, 1, 1, 3));
}

// Deleting row 3 shrinks the sum to B2:B3. C5, which referred to the deleted B3, becomes #REF! and
// evaluates to that error. The C3:C4 merge shrinks to a single cell, so it disappears, along with
// row 3's 30-point height. Deleting column A then shifts everything left by one column.
TEST_F(SheetTest, DeletedRowsAndColumnsTakeMergesAndReferencesAlong) {
    fillTable(s);
    s.deleteRows(3, 1);
    EXPECT_EQ(s.text(3, 1), "строка 4");
    EXPECT_EQ(s.formula(4, 2), "SUM(B2:B3)");
    EXPECT_EQ(s.formula(4, 3), "#REF!*2");
    EXPECT_EQ(s.value(4, 3), CellValue(ErrorValue{"#REF!"}));
    EXPECT_EQ(s.mergeAt(3, 3), std::nullopt); // the two-row merge lost a row: no merge left
    EXPECT_EQ(s.rowHeight(3), s.defaultRowHeight());

    s.deleteColumns(1, 1);
    EXPECT_EQ(s.number(2, 1), 20);
    EXPECT_EQ(s.formula(4, 1), "SUM(A2:A3)");
    EXPECT_EQ(s.mergeAt(1, 2), CellRange::of(1, 1, 1, 2));
}

// A column inserted at B moves B, with its width of 20, to C, and stretches the header merge to
// A1:D1.
TEST_F(SheetTest, InsertedColumnsAndCellsShiftedRight) {
    fillTable(s);
    s.setColumnWidth(2, 20);
    s.insertColumns(2, 1);
    EXPECT_EQ(s.number(3, 3), 30);
    EXPECT_EQ(s.columnWidth(3), 20);
    EXPECT_EQ(s.formula(5, 3), "SUM(C2:C4)");
    EXPECT_EQ(s.mergeAt(1, 4), CellRange::of(1, 1, 1, 4));

    // Two cells into column 3 of rows 1 to 3: only those rows move.
    Workbook other;
    Sheet& t = other.sheet(0);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            t.setValue(r, c, r * 10.0 + c);
    t.setFormulaLocal(5, 4, "=R2C4+R4C4");
    t.merge(CellRange::of(2, 3, 2, 4));
    // Cells C1:D3 are pushed two columns right, in rows 1 to 3 only. So 13 moves to E1 while 43
    // stays in C4. The merge C2:D2 becomes E2:F2, and D2 in the formula becomes F2 while D4 stays.
    t.insertCellsShiftRight(CellRange::of(1, 3, 3, 4));
    EXPECT_EQ(t.number(1, 5), 13);
    EXPECT_TRUE(isEmpty(t.value(1, 3)));
    EXPECT_EQ(t.number(4, 3), 43);
    EXPECT_EQ(t.formula(5, 4), "F2+D4");
    EXPECT_EQ(t.mergeAt(2, 6), CellRange::of(2, 5, 2, 6));
}

TEST_F(SheetTest, CopiedRowsCarryStylesMergesHeightsToAnotherSheet) {
    fillTable(s);
    Sheet& target = book.addSheet(QStringLiteral("Лист2"));
    // Rows 1 to 5 land from row 11 on, shifted by 10, along with merges, bold and row heights. The
    // copied sum keeps pointing at B2:B4.
    s.copyRows(1, 5, target, 11);
    EXPECT_EQ(target.text(11, 1), "Шапка");
    EXPECT_EQ(target.mergeAt(11, 3), CellRange::of(11, 1, 11, 3));
    EXPECT_EQ(target.mergeAt(14, 3), CellRange::of(13, 3, 14, 3));
    EXPECT_TRUE(target.style(13, 2).bold);
    EXPECT_EQ(target.rowHeight(13), 30);
    // Fixed R1C1 references keep pointing where they pointed.
    EXPECT_EQ(target.formula(15, 2), "SUM(B2:B4)");

    // Overlapping copy on one sheet reads the source before writing.
    s.copyRange(CellRange::of(2, 1, 4, 2), s, 3, 1);
    // A2:B4 copied onto A3:B5 overlaps itself. Reading first means row 5 gets the old row 4, not a
    // second copy of row 2.
    EXPECT_EQ(s.text(3, 1), "строка 2");
    EXPECT_EQ(s.text(5, 1), "строка 4");
}

// A copied sheet is independent of its source, and sheet lookup ignores case. Renaming refuses a
// name that matches another sheet in a different case, a name with a slash, and a 32-character
// name. After sheet 0 is removed the copy becomes the active sheet, and removing the last sheet
// throws.
TEST_F(SheetTest, SheetsAreRenamedCopiedAndDeleted) {
    fillTable(s);
    s.setName(QStringLiteral("Меню"));
    Sheet& copy = book.copySheet(0, QStringLiteral("Копия"));
    copy.setValue(2, 1, QStringLiteral("изменено"));
    EXPECT_EQ(book.sheet(0).text(2, 1), "строка 2");
    EXPECT_EQ(copy.mergeAt(1, 2), CellRange::of(1, 1, 1, 3));
    EXPECT_EQ(book.indexOf(QStringLiteral("копия")), 1);
    EXPECT_THROW(copy.setName(QStringLiteral("МЕНЮ")), OfficeError);
    EXPECT_THROW(copy.setName(QStringLiteral("а/б")), OfficeError);
    EXPECT_THROW(copy.setName(QString(32, u'я')), OfficeError);
    book.setActiveSheet(1);
    book.removeSheet(0);
    EXPECT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.activeSheet().name(), "Копия");
    EXPECT_THROW(book.removeSheet(0), OfficeError);
}

TEST_F(SheetTest, AutoFitWidensToTheLongestShownText) {
    s.setValue(1, 1, QStringLiteral("короткий"));
    s.setValue(2, 1, QStringLiteral("значительно более длинный текст"));
    s.setValue(1, 2, QStringLiteral("объединение на два столбца"));
    s.merge(CellRange::of(1, 2, 1, 3));
    // Column A fits its longest text. Text merged over B1:C1 does not set column B's width.
    s.autoFitColumns(1, 3);
    EXPECT_EQ(s.columnWidth(2), s.defaultColumnWidth());
    // The longest text just fits, to the quarter of a digit, when nothing beside it is empty.
    s.setValue(2, 2, QStringLiteral("сосед"));
    const auto cutInA = [this] {
        const auto cut = HiddenTexts(s);
        return std::any_of(cut.begin(), cut.end(), [](const HiddenValue& h) { return h.col == 1; });
    };
    EXPECT_FALSE(cutInA());
    s.setColumnWidth(1, s.columnWidth(1) - 0.25);
    EXPECT_TRUE(cutInA());
}

} // namespace
