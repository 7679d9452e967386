// Where the technological card and the product put their fields and boxes, in twips.
#include "support/qstringprint.h"

#include "editors/cardgeometry.h"
#include "editors/cardtables.h"

#include <gtest/gtest.h>

using namespace editors;

namespace {

// Runs the field layout on a table's kinds and widths with the given column row limit.
CardFieldGeometry layOut(const FieldLayout& table, int lastRow) {
    return LayOutCardFields(table.FieldKinds, table.FieldWidths, lastRow);
}

} // namespace

TEST(CardGeometry, CardFieldsMakeOneColumnOfFifteenRows) {
    const FieldLayout table = CardFieldTable(QStringLiteral("руб."));
    const CardFieldGeometry g = layOut(table, CardLastRowOfColumn);
    // Row of each entry's label; the two multi-line texts take two rows, their labels beside
    // the second.
    const int labelRows[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14};
    ASSERT_EQ(g.fields.size(), 13u);
    int tab = 0;
    for (int i = 0; i < 13; ++i) {
        const FieldPlace& p = g.fields[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.column, 0) << i;
        // Labels sit 340 twips into their 360-twip row: the sixth entry, on row 6, has its label
        // at 6*360+340 = 2500.
        EXPECT_EQ(p.label.top, labelRows[i] * 360 + 340) << i;
        const bool heading = table.FieldKinds[static_cast<std::size_t>(i)] == KindHeading;
        EXPECT_EQ(p.headingLabel, heading) << i;
        // Headings span 6900 twips and take no tab stop; every other entry has a 2275-wide label
        // and the next tab index, so 13 entries with 3 headings give tabs 0 to 9.
        EXPECT_EQ(p.label.width, heading ? 6900 : 2275) << i;
        EXPECT_EQ(p.tabIndex, heading ? -1 : tab++) << i;
    }
    EXPECT_EQ(tab, 10);
    // The sixth entry's control starts on row 5 at 5*360+240 = 2040 and is 675 high, reaching into
    // row 6 where its label stands.
    EXPECT_EQ(g.fields[5].control, (TwipRect{2500, 5 * 360 + 240, 4400, 675}));
    // The last heading opens a column that the end closes again.
    EXPECT_EQ(g.layoutColumn, 0);
    EXPECT_EQ(g.layoutMaxRow, 14);
    EXPECT_EQ(g.laidOut, 13);
    // The field frame starts at 450 and is 5740 high; the composition frame follows after a 50 gap
    // at 7190 and the loss frame 50 past it, so the window is 7140+6600+200 = 13940 wide and the
    // ok button's top is 450+5740+2700+40 = 8930.
    const CardWindowGeometry w = LayOutCardWindow(g, 400, 2700);
    EXPECT_EQ(w.fieldsFrame, (TwipRect{0, 450, 7140, 5740}));
    EXPECT_EQ(w.compositionFrame, (TwipRect{7190, 450, 3300, 5740}));
    EXPECT_EQ(w.lossFrame.left, 7190 + 3300 + 50);
    EXPECT_EQ(w.width, 7140 + 2 * 3300 + 200);
    EXPECT_EQ(w.ok.top, 450 + 5740 + 2700 + 40);
    EXPECT_EQ(w.height, w.ok.bottom() + 120);
    EXPECT_EQ(w.ingredients.width, 7140);
    EXPECT_EQ(w.ingredients.top, 450 + 5740);
}

TEST(CardGeometry, ProductFieldsMakeOneColumnOfTenRows) {
    const CardFieldGeometry g =
        layOut(ProductFieldTable(QStringLiteral("руб.")), ProductLastRowOfColumn);
    ASSERT_EQ(g.fields.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g.fields[static_cast<std::size_t>(i)].row, i);
        EXPECT_EQ(g.fields[static_cast<std::size_t>(i)].tabIndex, i);
    }
    EXPECT_EQ(g.layoutColumn, 0);
    EXPECT_EQ(g.layoutMaxRow, 9);
}

TEST(CardGeometry, ColumnBreaks) {
    // The card's column takes rows 0 to 14 when the entries after index 10 count one row
    // less; the product's 0 to 12.
    const std::vector<int> kinds(16, KindText), widths(16, 2);
    const CardFieldGeometry card = LayOutCardFields(kinds, widths, CardLastRowOfColumn);
    EXPECT_EQ(card.fields[14].column, 0);
    EXPECT_EQ(card.fields[15].column, 1);
    EXPECT_EQ(card.fields[15].control.left, 6500 + 2500);
    EXPECT_EQ(card.fields[15].control.top, 240);
    EXPECT_EQ(card.layoutColumn, 1);
    EXPECT_EQ(card.layoutMaxRow, 14);
    const CardFieldGeometry product = LayOutCardFields(kinds, widths, ProductLastRowOfColumn);
    EXPECT_EQ(product.fields[12].column, 0);
    EXPECT_EQ(product.fields[13].column, 1);
}

TEST(CardGeometry, CompositionPages) {
    struct Case {
        int entries, pageSize;
        bool paging;
        int rowCount;
    };
    const Case cases[] = {
        {4, CardCompositionPage, false, 4},     {12, CardCompositionPage, false, 12},
        {13, CardCompositionPage, true, 12},    {20, CardCompositionPage, true, 12},
        {7, ProductCompositionPage, false, 7},  {11, ProductCompositionPage, false, 11},
        {12, ProductCompositionPage, true, 11}, {30, ProductCompositionPage, true, 11},
    };
    for (const Case& c : cases) {
        // Tab indices start at the 13 passed in, and count is one more than the entries in every
        // case.
        const CompositionGeometry g = LayOutComposition(c.entries, c.pageSize, 13);
        EXPECT_EQ(g.pagingShown, c.paging) << c.entries;
        EXPECT_EQ(g.count, c.entries + 1) << c.entries;
        EXPECT_EQ(g.rowCount, c.rowCount) << c.entries;
        for (int i = 0; i < c.entries; ++i) {
            const CompositionPlace& p = g.entries[static_cast<std::size_t>(i)];
            // With 12 card entries a page, entry 12 goes to row 0 of page 1; the card page holds
            // 12 and the product page 11, and paging turns on only with more entries than a page.
            EXPECT_EQ(p.row, i % c.pageSize);
            EXPECT_EQ(p.page, i / c.pageSize);
            EXPECT_EQ(p.tabIndex, 13 + i);
            EXPECT_EQ(p.box, (TwipRect{1500, p.row * 360 + 240, 1200, 315}));
            EXPECT_EQ(p.label, (TwipRect{120, p.row * 360 + 340, 1275, 255}));
        }
        if (c.paging) {
            // The paging buttons sit on the row after a full page: 12*360+240 = 4560 for the card.
            const int top = c.pageSize * 360 + 240;
            EXPECT_EQ(g.previousButton.top, top);
            EXPECT_EQ(g.previousButton.left, 1500);
            EXPECT_EQ(g.nextButton.right(), 1500 + 1200);
        }
    }
}

TEST(CardGeometry, TurningPages) {
    struct Case {
        int page;
        bool forward;
        int entries, pageSize, turned;
    };
    // Forward from the last page and back from page 0 stay put: 20 entries at 13 a page have pages
    // 0 and 1, 25 at 12 have pages 0 to 2, and 13 at 13 only page 0.
    const Case cases[] = {
        {0, true, 20, 13, 1}, {1, true, 20, 13, 1}, {1, false, 20, 13, 0}, {0, false, 20, 13, 0},
        {0, true, 13, 13, 0}, {0, true, 14, 12, 1}, {1, true, 25, 12, 2},  {2, true, 25, 12, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TurnedPage(c.page, c.forward, c.entries, c.pageSize), c.turned)
            << c.page << c.forward << c.entries;
}

TEST(CardGeometry, ListColumnWidths) {
    // Each case gives the larger of the even share and the third value: 7140/2 = 3570, 7140/13
    // rounds down to 549, 3000/5 = 600 gives way to 1000, and no columns give 0.
    EXPECT_EQ(ListColumnWidth(7140, 2, 2000), 3570);
    EXPECT_EQ(ListColumnWidth(7140, 13, 500), 549);
    EXPECT_EQ(ListColumnWidth(3000, 5, 1000), 1000);
    EXPECT_EQ(ListColumnWidth(7140, 0, 0), 0);
}

TEST(CardTables, TheCardsAndTheProductsFieldsAndComposition) {
    const FieldLayout card = CardFieldTable(QStringLiteral("руб."));
    EXPECT_EQ(card.FieldCaptions[8], QStringLiteral("План. стоимость, руб."));
    // The headings at indexes 0, 10 and 12 have empty field names.
    EXPECT_EQ(card.FieldNames,
              (std::vector<QString>{"", "id_type_meal", "number", "numrec", "cname", "description",
                                    "id_type_culinary", "id_receptur", "cost", "nacenka", "",
                                    "orgOc", ""}));
    EXPECT_EQ(card.FieldMarks, (std::vector<int>{0, 1, 1, 0, 2, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(card.FieldLengths, (std::vector<int>{0, 0, 10, 50, 255, 0, 4, 38, 0, 0, 0, 0, 0}));
    const FieldLayout product = ProductFieldTable(QString());
    // No main currency: two blanks between the comma and "за".
    EXPECT_EQ(product.FieldCaptions[8], QStringLiteral("Плановая цена,  за единицу измерения"));
    EXPECT_EQ(product.FieldTypes, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 2, 2, 2}));
    const FieldLayout entries = CompositionTable({QStringLiteral("C"), QStringLiteral("Fe")});
    // Vitamins follow the four fixed entries as $-prefixed field names captioned by their plain
    // name, and only protein, fat and carbohydrates are marked.
    EXPECT_EQ(entries.FieldNames,
              (std::vector<QString>{"protein", "fat", "carbohyd", "calories", "$C", "$Fe"}));
    EXPECT_EQ(entries.FieldMarks, (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(entries.FieldCaptions[4], QStringLiteral("C"));
}
