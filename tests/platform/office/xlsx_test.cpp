/*
 * Tests the spreadsheet layer mostly by round trips: a Workbook is filled through Sheet setters,
 * saved and opened again, and the read copy is checked cell by cell. Other cases build a package
 * by hand with ZipPackage, to read a file laid out as another program writes it. They also feed
 * broken or foreign files to Workbook::open, expecting an OfficeError that names the file, and
 * check ZipPackage's entry-name and size limits. The rest check that saving replaces a file whole
 * and swap the document opener for a recording one. Every file lives in the fixture's
 * QTemporaryDir.
 */
#include "office/documentopener.h"
#include "office/officeerror.h"
#include "office/workbook.h"
#include "office/zippackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

// Gives each test its own temporary folder, so the same file names can repeat between tests
// without clashing.
class XlsxTest : public ::testing::Test {
protected:
    // Removed with all its files when the fixture is destroyed, so every test starts from an empty
    // folder.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Saves and then reads from the same path, so each check sees what the file kept rather than
    // the in-memory book; the default name keeps non-ASCII paths in every round trip.
    Workbook saveAndOpen(Workbook& book, const QString& name = QStringLiteral("книга.xlsx")) {
        book.save(path(name));
        return Workbook::open(path(name));
    }

    // ASSERT_TRUE in a void helper returns only from this helper; the calling test keeps running
    // and fails later on the missing or empty file.
    void writeFile(const QString& name, const QByteArray& data) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
};

// A filled print sheet survives the file: what viewers show and what a later edit needs.
TEST_F(XlsxTest, PrintSheetReadsBackThroughTheLayer) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(1, 1, QStringLiteral("Меню-требование"));
    // The merge spans rows 1–2 and columns 1–6; the read copy is asked at its far corner (2, 6)
    // and must still give the whole range.
    s.merge(CellRange::of(1, 1, 2, 6));
    s.setFontSize(CellRange::cell(1, 1), 14);
    s.setBold(CellRange::cell(1, 1), true);
    s.setHAlign(CellRange::cell(1, 1), HAlign::Center);
    s.setVAlign(CellRange::cell(1, 1), VAlign::Center);
    // R8C7 holds 10 and R8C9 holds 2.25, so the formula below has the stored result 12.25 that the
    // read copy reports.
    s.setValue(8, 7, 10.0);
    s.setValue(8, 9, 2.25);
    // Entered in the local form, with a lower-case localized function name, R1C1 references and
    // ';' as separator; it reads back in A1 form as SUM(G8,I8), column 7 being G and 9 being I.
    s.setFormulaLocal(8, 10, "=сумм(R8C7;R8C9)");
    s.setNumberFormat(CellRange::cell(8, 10), QStringLiteral("#0.000"));
    // The text format is set before setEntry takes the user's input, and the read copy must hold
    // the string "1-4" as a text value.
    s.setNumberFormat(CellRange::cell(9, 1), QStringLiteral("@"));
    s.setEntry(9, 1, QStringLiteral("1-4"));
    s.setValue(9, 2, QStringLiteral("Дети 3-7 лет"));
    s.setRotation(CellRange::cell(9, 2), 90);
    s.setWrap(CellRange::cell(9, 3), true);
    s.setDate(9, 4, QDate(2024, 3, 5));
    // The outer edge of rows 8–9, columns 7–10 comes back Medium and inner edges Thin, so (8,7)
    // has a Medium left and a Thin right, and (9,10) a Medium bottom.
    s.setTableBorders(CellRange::of(8, 7, 9, 10));
    s.setColumnWidth(3, 25.5);
    s.setRowHeight(9, 75);
    s.setColumnHidden(5, true);
    PageSetup& p = s.pageSetup();
    p.orientation = PageSetup::Orientation::Landscape;
    p.paperSize = 9;
    // Rows 5–6 are the print title rows; the template test below shows they come from and go to
    // the _xlnm.Print_Titles defined name.
    p.titleFirstRow = 5;
    p.titleLastRow = 6;
    p.fitToPage = true;
    p.fitToWidth = 1;
    p.fitToHeight = 0;
    // Read back as the set {30}; in the file a break is stored against the row before it, as the
    // template below shows.
    s.addPageBreakBefore(30);
    Sheet& second = book.addSheet(QStringLiteral("Лист2"));
    second.setValue(1, 1, 1.0);
    // Index 1 is the sheet added just above; the active index must survive the file.
    book.setActiveSheet(1);

    Workbook read = saveAndOpen(book);
    ASSERT_EQ(read.sheetCount(), 2);
    EXPECT_EQ(read.activeSheetIndex(), 1);
    const Sheet& r = read.sheet(0);
    // The first sheet was never named, so this is the name a new Workbook gives it.
    EXPECT_EQ(r.name(), "Лист1");
    EXPECT_EQ(r.text(1, 1), "Меню-требование");
    EXPECT_EQ(r.mergeAt(2, 6), CellRange::of(1, 1, 2, 6));
    const CellStyle& title = r.style(1, 1);
    EXPECT_EQ(title.fontSize, 14);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.hAlign, HAlign::Center);
    EXPECT_EQ(title.vAlign, VAlign::Center);
    EXPECT_EQ(r.formula(8, 10), "SUM(G8,I8)");
    EXPECT_EQ(r.number(8, 10), 12.25);
    EXPECT_EQ(r.style(8, 10).numberFormat, "#0.000");
    EXPECT_EQ(r.value(9, 1), CellValue(QStringLiteral("1-4")));
    EXPECT_EQ(r.style(9, 2).rotation, 90);
    EXPECT_TRUE(r.style(9, 3).wrap);
    EXPECT_EQ(r.text(9, 4), "05.03.2024");
    EXPECT_EQ(r.style(8, 7).left, BorderLine::Medium);
    EXPECT_EQ(r.style(8, 7).right, BorderLine::Thin);
    EXPECT_EQ(r.style(9, 10).bottom, BorderLine::Medium);
    EXPECT_NEAR(r.columnWidth(3), 25.5, 0.1); // the file keeps widths in whole pixels
    EXPECT_TRUE(r.isColumnHidden(5));
    EXPECT_EQ(r.rowHeight(9), 75);
    EXPECT_EQ(r.pageSetup().orientation, PageSetup::Orientation::Landscape);
    EXPECT_EQ(r.pageSetup().paperSize, 9);
    EXPECT_EQ(r.pageSetup().titleFirstRow, 5);
    EXPECT_EQ(r.pageSetup().titleLastRow, 6);
    EXPECT_TRUE(r.pageSetup().fitToPage);
    EXPECT_EQ(r.pageSetup().rowBreaks, std::set<int>{30});
}

// The stored result next to each formula is what viewers without recalculation show.
TEST_F(XlsxTest, FormulasAreStoredWithTheirComputedValues) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(18, 9, 1.5);
    s.setValue(20, 9, 2.0);
    // The spaces in the local formula are not kept, as the read-back text "I18+I22" shows.
    s.setFormulaLocal(22, 9, "=R18C9 +R20C9 ");
    s.setFormulaLocal(23, 9, "=R18C9*R20C9");
    s.setFormulaLocal(24, 9, "=СУММ(R22C9+R23C9)");
    s.insertRows(19, 2); // everything from row 19 moves down; the formulas follow
    Workbook read = saveAndOpen(book);
    Sheet& r = read.sheet(0);
    // Row 18 lies above the insertion at 19 and stays; row 20 moves to 22, and the formula itself
    // moves from 22 to 24.
    EXPECT_EQ(r.formula(24, 9), "I18+I22");
    // The sum formula moved from 24 to 26, and its references to rows 22 and 23 became 24 and 25.
    EXPECT_EQ(r.formula(26, 9), "SUM(I24+I25)");
    // The value stored in the file, not a new computation.
    EXPECT_EQ(r.cellAt(24, 9).value, CellValue(3.5));
    // 1.5 * 2.0 = 3.0, from the formula now at row 25.
    EXPECT_EQ(r.cellAt(25, 9).value, CellValue(3.0));
    // 3.5 + 3.0 = 6.5, read from the file as cached beside the formula.
    EXPECT_EQ(r.cellAt(26, 9).value, CellValue(6.5));
}

// A template as another program writes it: shared formulas, inline and shared strings,
// a template's content type, styles with a default font.
TEST_F(XlsxTest, HandWrittenTemplateIsRead) {
    ZipPackage z;
    // The main part carries the template content type, not the workbook one, and opening must
    // still succeed.
    z.setEntry(
        "[Content_Types].xml",
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"/></Types>)");
    z.setEntry(
        "_rels/.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    // The defined name _xlnm.Print_Titles with localSheetId 0 and rows $3:$4 is where
    // titleFirstRow 3 comes from.
    z.setEntry(
        "xl/workbook.xml",
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets><definedNames><definedName name="_xlnm.Print_Titles" localSheetId="0">Лист1!$3:$4</definedName></definedNames></workbook>)");
    z.setEntry(
        "xl/_rels/workbook.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    // The second shared string is split into two rich-text runs; the reader joins them, so string
    // index 1 reads as one word.
    z.setEntry(
        "xl/sharedStrings.xml",
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Наименование</t></si><si><r><t>Ко</t></r><r><t>д</t></r></si></sst>)");
    // Number format 164 is a custom code used by cell style 1. Font 0 is the default that unstyled
    // cells get, even empty ones, which is why (2,1) and (50,50) report font 0's name and size 9.
    z.setEntry(
        "xl/styles.xml",
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="0.000"/></numFmts><fonts><font><sz val="9"/><name val="Times New Roman"/></font><font><b/><sz val="12"/><name val="Arial"/></font></fonts><fills><fill><patternFill patternType="none"/></fill></fills><borders><border/><border><left style="thin"/><bottom style="medium"/></border></borders><cellXfs><xf fontId="0" borderId="0" numFmtId="0"/><xf fontId="1" borderId="1" numFmtId="164"><alignment horizontal="center" textRotation="90" wrapText="1"/></xf></cellXfs></styleSheet>)");
    // C2 defines shared formula 0 as A2*B2; C3 only refers to it, and the reader shifts its
    // references one row down to A3*B3. C4 has its own formula, kept as written. Columns 2–3 at
    // width 30.7109375 read back as 30, and A5:B6 as rows 5–6, columns 1–2.
    z.setEntry(
        "xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cols><col min="2" max="3" width="30.7109375" customWidth="1"/></cols><sheetData><row r="1" ht="40" customHeight="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s" s="1"><v>1</v></c><c r="C1" t="inlineStr"><is><t>строка</t></is></c></row><row r="2"><c r="A2"><v>1</v></c><c r="B2"><v>2</v></c><c r="C2"><f t="shared" ref="C2:C4" si="0">A2*B2</f><v>2</v></c></row><row r="3"><c r="A3"><v>3</v></c><c r="B3"><v>4</v></c><c r="C3"><f t="shared" si="0"/><v>12</v></c></row><row r="4"><c r="C4"><f>'Другой лист'!A1</f><v>7</v></c></row></sheetData><mergeCells count="1"><mergeCell ref="A5:B6"/></mergeCells><pageSetup orientation="landscape" paperSize="9"/><rowBreaks count="1"><brk id="20" man="1"/></rowBreaks></worksheet>)");
    // Written under an .xltx name; Workbook::open takes it like any workbook.
    z.write(path("шаблон.xltx"));

    Workbook book = Workbook::open(path("шаблон.xltx"));
    Sheet& s = book.sheet(0);
    EXPECT_EQ(s.text(1, 1), "Наименование");
    EXPECT_EQ(s.text(1, 2), "Код");
    EXPECT_EQ(s.text(1, 3), "строка");
    EXPECT_EQ(s.formula(3, 3), "A3*B3");
    // 12 is the cached <v> of C3, not a recomputation.
    EXPECT_EQ(s.number(3, 3), 12);
    EXPECT_EQ(s.formula(4, 3), "'Другой лист'!A1"); // kept as written
    EXPECT_EQ(s.rowHeight(1), 40);
    EXPECT_EQ(s.columnWidth(3), 30);
    EXPECT_EQ(s.style(2, 1).fontName, "Times New Roman"); // the template's default font
    EXPECT_EQ(s.style(50, 50).fontSize, 9);
    const CellStyle& b1 = s.style(1, 2);
    EXPECT_TRUE(b1.bold);
    EXPECT_EQ(b1.numberFormat, "0.000");
    EXPECT_EQ(b1.rotation, 90);
    EXPECT_TRUE(b1.wrap);
    EXPECT_EQ(b1.hAlign, HAlign::Center);
    EXPECT_EQ(b1.left, BorderLine::Thin);
    EXPECT_EQ(b1.bottom, BorderLine::Medium);
    EXPECT_EQ(s.mergeAt(6, 2), CellRange::of(5, 1, 6, 2));
    EXPECT_EQ(s.pageSetup().titleFirstRow, 3);
    // The file's break with id 20 is a break after row 20, which the layer keeps as a break before
    // row 21.
    EXPECT_EQ(s.pageSetup().rowBreaks, std::set<int>{21});
    // Structural edits reach the template's own formulas, titles and breaks too.
    s.insertRows(2, 1);
    EXPECT_EQ(s.formula(4, 3), "A4*B4");
    EXPECT_EQ(s.pageSetup().titleFirstRow, 4);
    EXPECT_EQ(s.pageSetup().rowBreaks, std::set<int>{22});
    // And the filled copy saves and reads back.
    Workbook again = saveAndOpen(book, QStringLiteral("из шаблона.xlsx"));
    EXPECT_EQ(again.sheet(0).number(4, 3), 12);
    EXPECT_EQ(again.sheet(0).text(1, 2), "Код");
}

// Each file fails in a different way: one is never written, one is plain text, one is a cut
// archive, one an archive without a workbook part, one has malformed workbook XML, and one is an
// .xls file.
TEST_F(XlsxTest, BadInputGivesARussianMessage) {
    writeFile("мусор.xlsx", QByteArray("это не книга, а просто текст"));
    writeFile("битый.xlsx", QByteArray("PK\x03\x04 обрезанный архив"));
    ZipPackage notBook;
    notBook.setEntry("word/document.xml", "<w:document/>");
    notBook.write(path("документ.xlsx"));
    ZipPackage badXml;
    badXml.setEntry("xl/workbook.xml", "<workbook><sheets>");
    badXml.write(path("испорчен.xlsx"));
    writeFile("старая.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'x'));

    for (const char* name : {"нет такого.xlsx", "мусор.xlsx", "битый.xlsx", "документ.xlsx",
                             "испорчен.xlsx", "старая.xls"}) {
        try {
            Workbook::open(path(QString::fromUtf8(name)));
            // Reached only if open did not throw.
            ADD_FAILURE() << name << " opened";
        } catch (const OfficeError& e) {
            // Only the presence of the file name in the message is checked, not its wording.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(name))) << e.message().toStdString();
        }
    }
}

TEST_F(XlsxTest, PackageNamesThatEscapeTheFolderAreRefused) {
    // Parent-directory steps, absolute paths, drive letters and backslash forms are all refused
    // with the second argument false; with it true, a plain nested non-ASCII name is refused as
    // well.
    for (const char* bad : {"../evil.xml", "/etc/passwd", "a/../../b", "C:/x", "a\\..\\b"})
        EXPECT_FALSE(ZipPackage::isSafeName(QString::fromUtf8(bad), false)) << bad;
    EXPECT_TRUE(ZipPackage::isSafeName(QStringLiteral("xl/worksheets/sheet1.xml"), false));
    EXPECT_FALSE(ZipPackage::isSafeName(QStringLiteral("папка/файл.xml"), true));

    // ZipPackage writes the unsafe entry without complaint; the refusal comes when Workbook::open
    // reads it.
    ZipPackage evil;
    evil.setEntry("../evil.xml", "x");
    evil.write(path("злой.xlsx"));
    EXPECT_THROW(Workbook::open(path("злой.xlsx")), OfficeError);

    ZipPackage many;
    // 20 entries of one byte each, so both limits below are exceeded: 20 entries against
    // maxEntries 10, and 20 bytes against maxTotalSize 10.
    for (int i = 0; i < 20; ++i)
        many.setEntry(QStringLiteral("f%1.xml").arg(i), "x");
    many.write(path("много.zip"));
    ZipPackage::Limits limits;
    limits.maxEntries = 10;
    EXPECT_THROW(ZipPackage::read(path("много.zip"), limits), OfficeError);
    // Reset to the defaults so only the size limit applies to the next read.
    limits = {};
    limits.maxTotalSize = 10;
    EXPECT_THROW(ZipPackage::read(path("много.zip"), limits), OfficeError);
    EXPECT_EQ(ZipPackage::decodeCp866(QByteArray("\x8c\xa5\xad\xee\xf0")), "МенюЁ");
}

TEST_F(XlsxTest, FailedSaveLeavesNothingBehind) {
    Workbook book;
    book.sheet(0).setValue(1, 1, 1.0);
    // The target folder does not exist, so save must throw; the listing at the end shows no stray
    // file in the temporary folder.
    EXPECT_THROW(book.save(path("нет папки/книга.xlsx")), OfficeError);

    // An older file under the name is replaced whole; no temporary file stays.
    writeFile("книга.xlsx", "старое");
    // The old content is not a workbook, so a successful open proves the file was replaced whole.
    book.save(path("книга.xlsx"));
    EXPECT_EQ(Workbook::open(path("книга.xlsx")).sheet(0).number(1, 1), 1);
    // QDir::Hidden also lists dot-named temporary files that a plain file listing would miss.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("книга.xlsx")});
}

// Import reads what the user sees: decimal comma, dd.MM.yyyy, the used range.
TEST_F(XlsxTest, UserWorkbookForImport) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setName(QStringLiteral("По приходам"));
    s.setValue(3, 2, QStringLiteral("Продукт"));
    s.setValue(3, 3, QStringLiteral("Количество"));
    s.setValue(4, 2, QStringLiteral("Мука"));
    // Read back as the text 1234,56, with a decimal comma and no grouping.
    s.setValue(4, 3, 1234.56);
    s.setDate(5, 4, QDate(2024, 2, 29));
    s.setBold(CellRange::cell(9, 9), true); // formatting alone does not widen the range
    book.addSheet(QStringLiteral("Справка"));
    Workbook read = saveAndOpen(book, QStringLiteral("остатки.xlsx"));
    EXPECT_EQ(read.sheet(0).name(), "По приходам");
    EXPECT_EQ(read.sheet(1).name(), "Справка");
    const Sheet& r = read.sheet(0);
    // Rows 3–5 and columns 2–4 come from the value cells (3,2), (4,3) and the date at (5,4); the
    // bold-only cell (9,9) is left out.
    EXPECT_EQ(r.usedRange(), CellRange::of(3, 2, 5, 4));
    EXPECT_EQ(r.text(4, 3), "1234,56");
    EXPECT_EQ(r.text(5, 4), "29.02.2024");
    // An empty cell inside the used range reads as empty text.
    EXPECT_EQ(r.text(4, 4), "");
    // A sheet without values has no used range at all, not an empty one.
    EXPECT_EQ(read.sheet(1).usedRange(), std::nullopt);
}

TEST_F(XlsxTest, OpeningForTheUserGoesThroughOneReplaceableCall) {
    QStringList opened;
    bool viewer = true;
    int notShown = 0;
    // setDocumentOpener returns the previous opener, which is put back below so later code gets it
    // again; the fake records each path and reports success through viewer.
    auto old = setDocumentOpener([&](const QString& p) {
        opened << p;
        return viewer;
    });
    // The fallback callback runs only when the opener reports false, so this call leaves notShown
    // at 0 and the next one raises it to 1.
    openForUser(path("книга.xlsx"), [&] { ++notShown; });
    viewer = false;
    openForUser(path("книга.xlsx"), [&] { ++notShown; });
    setDocumentOpener(old);
    EXPECT_EQ(opened, QStringList(2, path("книга.xlsx")));
    EXPECT_EQ(notShown, 1);
}

} // namespace
