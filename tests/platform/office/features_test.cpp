// A template loaded and saved keeps what it holds besides cells; what cannot be kept is
// named, not silently dropped.
#include "handmade.h"
#include "office/officeerror.h"
#include "office/workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

class FeaturesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// Everything a template of ours may set, put on a book through the layer.
void dress(Workbook& book) {
    Sheet& menu = book.sheet(0);
    menu.setName(QStringLiteral("Меню"));
    menu.setValue(1, 1, QStringLiteral("Наименование"));
    menu.setValue(2, 1, QStringLiteral("Сайт поставщика"));
    menu.setValue(3, 1, QStringLiteral("К остаткам"));
    SheetView& v = menu.view();
    v.frozenRow = 3;
    v.frozenCol = 2;
    v.zoom = 85;
    v.showGridLines = false;
    v.showZeros = false;
    v.tabColor = 0x3C8D2F;
    v.summaryBelow = false;
    PageSetup& p = menu.pageSetup();
    p.printGridLines = true;
    p.printHeadings = true;
    p.acrossThenDown = true;
    p.firstPageNumber = 3;
    p.marginHeader = 0.2;
    p.marginFooter = 0.25;
    p.header = QStringLiteral("&CМеню-требование");
    p.columnBreaks = {5};
    menu.setRowOutline(5, 1);
    menu.setRowOutline(6, 2, true);
    menu.setColumnOutline(3, 1);
    DataValidation list;
    list.ranges = {CellRange::of(5, 2, 9, 2)};
    list.type = DataValidation::Type::List;
    list.formula1 = QStringLiteral("\"кг,л,шт\"");
    list.dropDown = true;
    list.inputTitle = QStringLiteral("Единица");
    list.inputMessage = QStringLiteral("Выберите единицу измерения");
    DataValidation whole;
    whole.ranges = {CellRange::of(5, 3, 9, 3)};
    whole.type = DataValidation::Type::Whole;
    whole.op = DataValidation::Operator::Between;
    whole.formula1 = QStringLiteral("0");
    whole.formula2 = QStringLiteral("$H$1");
    whole.errorStyle = DataValidation::ErrorStyle::Warning;
    whole.errorTitle = QStringLiteral("Неверно");
    whole.errorMessage = QStringLiteral("Целое число от нуля");
    menu.validations() = {list, whole};
    menu.comments() = {
        {1, 1, QStringLiteral("Как в технологической карте"), QStringLiteral("Иванова")}};
    menu.links() = {
        {2, 1, QStringLiteral("https://example.org/prices"), QString(), QStringLiteral("Цены")},
        {3, 1, QString(), QStringLiteral("'Остатки'!A1"), QString()}};
    menu.autoFilter() = CellRange::of(4, 1, 9, 3);

    Sheet& rest = book.addSheet(QStringLiteral("Остатки"));
    rest.view().visibility = SheetView::Visibility::Hidden;
    rest.setValue(1, 1, 12.5);
    DefinedName total{QStringLiteral("Итого"), 0,
                      Formula::parse("='Остатки'!$A$1", Formula::Syntax::English, 1, 1, &book)};
    DefinedName local{QStringLiteral("Шапка"), menu.id(),
                      Formula::parse("=Меню!$A$1:$C$3", Formula::Syntax::English, 1, 1, &book)};
    book.definedNames() = {total, local};
}

void expectDressed(const Workbook& book) {
    ASSERT_EQ(book.sheetCount(), 2);
    const Sheet& menu = book.sheet(0);
    const SheetView& v = menu.view();
    EXPECT_EQ(v.frozenRow, 3);
    EXPECT_EQ(v.frozenCol, 2);
    EXPECT_EQ(v.zoom, 85);
    EXPECT_FALSE(v.showGridLines);
    EXPECT_FALSE(v.showZeros);
    EXPECT_EQ(v.tabColor, 0x3C8D2Fu);
    EXPECT_FALSE(v.summaryBelow);
    EXPECT_TRUE(v.summaryRight);
    const PageSetup& p = menu.pageSetup();
    EXPECT_TRUE(p.printGridLines);
    EXPECT_TRUE(p.printHeadings);
    EXPECT_TRUE(p.acrossThenDown);
    EXPECT_EQ(p.firstPageNumber, 3);
    EXPECT_DOUBLE_EQ(p.marginHeader, 0.2);
    EXPECT_DOUBLE_EQ(p.marginFooter, 0.25);
    EXPECT_EQ(p.header, "&CМеню-требование");
    EXPECT_EQ(p.columnBreaks, std::set<int>{5});
    EXPECT_EQ(menu.rowOutlineLevel(5), 1);
    EXPECT_EQ(menu.rowOutlineLevel(6), 2);
    EXPECT_EQ(menu.columnOutlineLevel(3), 1);
    ASSERT_EQ(menu.validations().size(), 2u);
    EXPECT_EQ(menu.validations()[0].type, DataValidation::Type::List);
    EXPECT_EQ(menu.validations()[0].formula1, "\"кг,л,шт\"");
    EXPECT_EQ(menu.validations()[0].inputMessage, "Выберите единицу измерения");
    EXPECT_EQ(menu.validations()[1].ranges, std::vector{CellRange::of(5, 3, 9, 3)});
    EXPECT_EQ(menu.validations()[1].formula2, "$H$1");
    EXPECT_EQ(menu.validations()[1].errorStyle, DataValidation::ErrorStyle::Warning);
    EXPECT_EQ(menu.validations()[1].errorMessage, "Целое число от нуля");
    ASSERT_EQ(menu.comments().size(), 1u);
    EXPECT_EQ(menu.comments()[0].text, "Как в технологической карте");
    EXPECT_EQ(menu.comments()[0].author, "Иванова");
    ASSERT_EQ(menu.links().size(), 2u);
    EXPECT_EQ(menu.links()[0].url, "https://example.org/prices");
    EXPECT_EQ(menu.links()[0].tooltip, "Цены");
    EXPECT_EQ(menu.links()[1].location, "'Остатки'!A1");
    EXPECT_EQ(menu.text(2, 1), "Сайт поставщика"); // the link keeps the cell's text
    EXPECT_EQ(menu.autoFilter(), CellRange::of(4, 1, 9, 3));
    EXPECT_EQ(book.sheet(1).view().visibility, SheetView::Visibility::Hidden);
    ASSERT_EQ(book.definedNames().size(), 2u);
    for (const DefinedName& n : book.definedNames()) {
        if (n.name == QStringLiteral("Итого")) {
            EXPECT_EQ(n.sheet, 0);
            EXPECT_EQ(n.refersTo.toA1(&book), "Остатки!$A$1");
        } else {
            EXPECT_EQ(n.name, "Шапка");
            EXPECT_EQ(n.sheet, menu.id());
            EXPECT_EQ(n.refersTo.toA1(&book), "Меню!$A$1:$C$3");
        }
    }
    EXPECT_TRUE(book.lostFeatures().isEmpty()) << book.lostFeatures().join(u'\n').toStdString();
}

TEST_F(FeaturesTest, EverythingATemplateMayHoldSurvivesTwoRoundTrips) {
    Workbook book;
    dress(book);
    book.save(path("шаблон.xlsx"));
    Workbook once = Workbook::open(path("шаблон.xlsx"));
    expectDressed(once);
    once.save(path("печать.xlsx"));
    expectDressed(Workbook::open(path("печать.xlsx")));
}

TEST_F(FeaturesTest, NamesAndNotesFollowStructuralEdits) {
    Workbook book;
    dress(book);
    Sheet& menu = book.sheet(0);
    menu.insertRows(1, 2);
    book.sheet(1).setName(QStringLiteral("Склад"));
    EXPECT_EQ(menu.comments()[0].row, 3);
    EXPECT_EQ(menu.links()[1].row, 5);
    EXPECT_EQ(menu.validations()[0].ranges, std::vector{CellRange::of(7, 2, 11, 2)});
    EXPECT_EQ(menu.autoFilter(), CellRange::of(6, 1, 11, 3));
    EXPECT_EQ(book.definedNames()[1].refersTo.toA1(&book), "Меню!$A$3:$C$5");
    EXPECT_EQ(book.definedNames()[0].refersTo.toA1(&book), "Склад!$A$1");
    menu.deleteRows(3, 1);
    EXPECT_TRUE(menu.comments().empty());
}

// What the writer cannot carry is named for each book read, so a template of ours that
// relies on it is found before a print loses it.
TEST_F(FeaturesTest, WhatCannotBeKeptIsNamed) {
    HandmadeBook tpl;
    tpl.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                "<conditionalFormatting sqref=\"A1\"><cfRule type=\"cellIs\" priority=\"1\"/>"
                "</conditionalFormatting><drawing r:id=\"rId1\"/>";
    tpl.workbookExtra = "<workbookProtection lockStructure=\"1\"/>";
    tpl.write(path("шаблон.xlsx"));
    const QStringList lost = Workbook::open(path("шаблон.xlsx")).lostFeatures();
    const QString all = lost.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("условное форматирование"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("рисунки"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("защита книги"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("лист \"Лист1\""))) << all.toStdString();
}

TEST_F(FeaturesTest, ThemeAndPaletteColoursAreReadAsTheirColours) {
    HandmadeBook tpl;
    tpl.sheet = "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c>"
                "<c r=\"B1\" s=\"2\"><v>2</v></c></row></sheetData>";
    tpl.parts = {
        {"xl/styles.xml",
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<fonts><font><sz val=\"10\"/><name val=\"Arial\"/></font><font><color theme=\"4\"/>"
         "<sz val=\"10\"/><name val=\"Arial\"/></font></fonts><fills><fill><patternFill/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill><fill><patternFill "
         "patternType=\"solid\"><fgColor indexed=\"13\"/></patternFill></fill></fills><borders>"
         "<border/></borders><cellXfs><xf/><xf fontId=\"1\"/><xf fillId=\"2\"/></cellXfs>"
         "</styleSheet>"},
        {"xl/theme/theme1.xml",
         "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
         "<a:themeElements><a:clrScheme name=\"x\"><a:dk1><a:sysClr val=\"windowText\" "
         "lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/>"
         "</a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/>"
         "</a:lt2><a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme>"
         "</a:themeElements></a:theme>"}};
    // The styles and theme parts are found through the workbook's relationships.
    tpl.write(path("цвета.xlsx"));
    ZipPackage z = ZipPackage::read(path("цвета.xlsx"));
    QByteArray rels = z.entry("xl/_rels/workbook.xml.rels");
    rels.replace("</Relationships>",
                 "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/"
                 "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                 "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/"
                 "officeDocument/2006/relationships/theme\" Target=\"theme/theme1.xml\"/>"
                 "</Relationships>");
    z.setEntry("xl/_rels/workbook.xml.rels", rels);
    z.write(path("цвета.xlsx"));
    const Workbook read = Workbook::open(path("цвета.xlsx"));
    EXPECT_EQ(read.sheet(0).style(1, 1).fontColor, 0x4F81BDu);
    EXPECT_EQ(read.sheet(0).style(1, 2).fillColor, 0xFFFF00u);
}

struct Shift {
    const char* name;
    CellRange merge;
    std::optional<CellRange> after;
};

// Cells shifted right in rows 3..5 from column C, two columns: merges inside the rows
// move, those the insertion point cuts grow, those reaching in from outside the rows are
// undone; no two merges ever overlap.
TEST_F(FeaturesTest, CellsShiftedRightNeverLeaveOverlappingMerges) {
    const Shift cases[] = {
        {"inside, right of the point", CellRange::of(3, 4, 4, 5), CellRange::of(3, 6, 4, 7)},
        {"inside, cut by the point", CellRange::of(4, 2, 4, 3), CellRange::of(4, 2, 4, 5)},
        {"inside, left of the point", CellRange::of(3, 1, 5, 2), CellRange::of(3, 1, 5, 2)},
        {"reaching in from above", CellRange::of(1, 3, 3, 4), std::nullopt},
        {"reaching out below", CellRange::of(5, 5, 7, 5), std::nullopt},
        {"above, untouched", CellRange::of(1, 3, 2, 6), CellRange::of(1, 3, 2, 6)},
        {"across the rows, left of the point", CellRange::of(2, 1, 6, 2),
         CellRange::of(2, 1, 6, 2)},
    };
    for (const Shift& c : cases) {
        Workbook book;
        Sheet& s = book.sheet(0);
        s.merge(c.merge);
        s.merge(CellRange::of(4, 8, 4, 9)); // a neighbour that moves as well
        s.insertCellsShiftRight(CellRange::of(3, 3, 5, 4));
        if (c.after)
            EXPECT_EQ(s.mergeAt(c.after->top, c.after->left), c.after) << c.name;
        else
            EXPECT_EQ(s.mergeAt(c.merge.top, c.merge.left), std::nullopt) << c.name;
        const auto& merges = s.merges();
        for (std::size_t i = 0; i < merges.size(); ++i)
            for (std::size_t j = i + 1; j < merges.size(); ++j)
                EXPECT_FALSE(merges[i].intersects(merges[j])) << c.name;
        EXPECT_EQ(s.mergeAt(4, 10), CellRange::of(4, 10, 4, 11)) << c.name;
    }
}

} // namespace
