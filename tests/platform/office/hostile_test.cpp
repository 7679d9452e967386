// Files that once crashed the layer or took all memory: each now opens with its data or
// ends in an OfficeError naming the file. Memory is checked by construction (what the
// model stores), never by timing.
#include "handmade.h"
#include "office/docxtemplate.h"
#include "office/officeerror.h"
#include "office/workbook.h"
#include "runcapped.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace office;

namespace {

class HostileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    Workbook openHandmade(const HandmadeBook& book, const QString& name = "чужая.xlsx") {
        book.write(path(name));
        return Workbook::open(path(name));
    }

    void expectRefused(const HandmadeBook& book, const char* why, const char* needle = nullptr) {
        book.write(path("чужая.xlsx"));
        try {
            Workbook::open(path("чужая.xlsx"));
            ADD_FAILURE() << why << ": opened";
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.message().contains("\"чужая.xlsx\"")) << why << e.message().toStdString();
            if (needle) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(needle)))
                    << why << e.message().toStdString();
            }
        }
    }
};

TEST_F(HostileTest, PictureCodesInHeadersAreDroppedAndTheBookSaves) {
    Workbook book;
    PageSetup& p = book.sheet(0).pageSetup();
    p.header = QStringLiteral("&L&G&CМеню на &D&RИванов && сын");
    p.footer = QStringLiteral("&R&[Picture]Стр. &P &&G");
    book.save(path("меню.xlsx"));
    const Workbook read = Workbook::open(path("меню.xlsx"));
    // "&&" prints an ampersand; before a "G" an invisible space keeps it from a picture code.
    EXPECT_EQ(read.sheet(0).pageSetup().header, "&L&CМеню на &D&RИванов && сын");
    EXPECT_EQ(read.sheet(0).pageSetup().footer, QStringLiteral("&RСтр. &P &&\u200BG"));
}

// Control characters in texts (copied from elsewhere into a name, say) cannot stand in
// XML: a cell's text keeps them in the spreadsheet's own escaping, and elsewhere they are
// dropped; the saved book always opens.
TEST_F(HostileTest, ControlCharactersNeverMakeTheFileUnreadable) {
    const QString text = QString::fromUtf8("Мука\x01 в\x0bысш. с.");
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(1, 1, text);
    s.setFormula(2, 1, "=\"=\"&A1");
    s.pageSetup().header = QString::fromUtf8("&Cдо\x02после");
    s.comments().push_back({1, 1, QString::fromUtf8("прим\x03ечание"), QStringLiteral("Иванова")});
    book.save(path("меню.xlsx"));
    const Workbook read = Workbook::open(path("меню.xlsx"));
    EXPECT_EQ(read.sheet(0).text(1, 1), text);
    EXPECT_EQ(read.sheet(0).findCell(2, 1)->value, CellValue(u'=' + text));
    EXPECT_EQ(read.sheet(0).pageSetup().header, "&Cдопосле");
    EXPECT_EQ(read.sheet(0).comments().at(0).text, "примечание");
}

TEST_F(HostileTest, OverlongHeaderIsRefusedAndNothingIsLeftBehind) {
    Workbook book;
    book.sheet(0).pageSetup().header = QString(300, u'ш');
    try {
        book.save(path("меню.xlsx"));
        ADD_FAILURE() << "saved";
    } catch (const OfficeError& e) {
        EXPECT_TRUE(e.message().contains("\"меню.xlsx\"")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("255")) << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(HostileTest, DeeplyNestedFormulasAreComputedWithoutRecursion) {
    Workbook book;
    Sheet& s = book.sheet(0);
    // As deep as the longest formula the file format takes (8192 characters).
    const int depth = 4000;
    s.setFormula(1, 1, QString(depth, u'(') + u'7' + QString(depth, u')'));
    s.setFormula(2, 1, QString(8000, u'-') + u'2'); // an even count of minus signs
    QString nested = QStringLiteral("-3");
    for (int i = 0; i < 1500; ++i)
        nested = QStringLiteral("ABS(%1)").arg(nested);
    s.setFormula(3, 1, nested);
    EXPECT_EQ(s.value(1, 1), CellValue(7.0));
    EXPECT_EQ(s.value(2, 1), CellValue(2.0));
    EXPECT_EQ(s.value(3, 1), CellValue(3.0));
    EXPECT_THROW(s.setFormula(4, 1, QString(9000, u'(') + u'1' + QString(9000, u')')), OfficeError);
}

// Nesting beyond what any office file needs is refused by the XML reader with a message;
// nesting within it is read, and nothing recurses as deep as the file.
TEST_F(HostileTest, DeeplyNestedXmlEndsInDataOrAMessage) {
    auto nested = [](int depth, const char* text) {
        return QByteArray("<r>").repeated(depth) + "<t>" + text + "</t>" +
               QByteArray("</r>").repeated(depth);
    };
    HandmadeBook shallow;
    shallow.sharedStrings = "<si>" + nested(200, "глубоко") + "</si>";
    shallow.sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                    "<c r=\"B1\" t=\"inlineStr\"><is>" +
                    nested(200, "тоже") + "</is></c></row></sheetData>";
    const Workbook read = openHandmade(shallow);
    EXPECT_EQ(read.sheet(0).text(1, 1), "глубоко");
    EXPECT_EQ(read.sheet(0).text(1, 2), "тоже");
    HandmadeBook deep;
    deep.sheet = "<sheetData><row r=\"1\"><c r=\"B1\" t=\"inlineStr\"><is>" + nested(100000, "x") +
                 "</is></c></row></sheetData>";
    expectRefused(deep, "deep", "повреждена");
}

TEST_F(HostileTest, DeclarationsOfEntitiesAreRefused) {
    HandmadeBook book;
    book.sheet = "<sheetData/>";
    book.parts = {{"xl/worksheets/sheet1.xml",
                   "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                   "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c>"
                   "</row></sheetData></worksheet>"}};
    expectRefused(book, "entities", "повреждена");
}

TEST_F(HostileTest, AFarColumnOnEveryRowCostsOneCellEach) {
    Workbook read = openHandmade(farColumnOnEveryRow(3000));
    const Sheet& s = read.sheet(0);
    EXPECT_EQ(s.storedCellCount(), 3000u);
    EXPECT_EQ(s.number(3000, kMaxColumns), 3000);
    EXPECT_EQ(s.usedRange(), CellRange::of(1, kMaxColumns, 3000, kMaxColumns));
    read.save(path("копия.xlsx"));
    EXPECT_EQ(Workbook::open(path("копия.xlsx")).sheet(0).storedCellCount(), 3000u);
}

TEST_F(HostileTest, AMergeOverTheWholeSheetIsOneEntry) {
    HandmadeBook book;
    book.sheet =
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>шапка</t></is></c></row>"
        "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row></sheetData>"
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:XFD1048576\"/></mergeCells>";
    Workbook read = openHandmade(book);
    Sheet& s = read.sheet(0);
    ASSERT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.text(1, 1), "шапка");
    EXPECT_TRUE(s.isCovered(kMaxRows, kMaxColumns));
    EXPECT_TRUE(isEmpty(s.value(2, 2)));
    s.insertRows(3, 2); // the merge grows past the last row and is cut there
    EXPECT_EQ(s.mergeAt(kMaxRows, 1), CellRange::of(1, 1, kMaxRows, kMaxColumns));
    read.save(path("копия.xlsx"));
    const Workbook again = Workbook::open(path("копия.xlsx"));
    EXPECT_EQ(again.sheet(0).merges(), std::vector{CellRange::of(1, 1, kMaxRows, kMaxColumns)});
}

TEST_F(HostileTest, AFormulaOverTheWholeSheetReadsOnlyStoredCells) {
    HandmadeBook book;
    book.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><f>SUM(B1:XFD1048576)</f><v>0</v></c>"
                 "<c r=\"B1\"><v>1</v></c></row><row r=\"900000\"><c r=\"XFD900000\"><v>2</v></c>"
                 "</row></sheetData>";
    Workbook read = openHandmade(book);
    Sheet& s = read.sheet(0);
    EXPECT_EQ(s.number(1, 1), 0); // the stored value stands until something changes
    s.setValue(2, 3, 4.0);
    EXPECT_EQ(s.number(1, 1), 7);
}

struct Overfull {
    const char* why;
    std::function<void(HandmadeBook&)> make;
};

TEST_F(HostileTest, FilesHoldingMoreThanAnyKitchenBookAreRefused) {
    const Overfull cases[] = {
        {"a million and one shared strings",
         [](HandmadeBook& b) { b.sharedStrings = QByteArray("<si/>").repeated(1'000'001); }},
        {"shared strings of 17 million characters",
         [](HandmadeBook& b) {
             b.sharedStrings = ("<si><t>" + QByteArray(8500, 'x') + "</t></si>").repeated(2000);
         }},
        {"more than 100000 formulas",
         [](HandmadeBook& b) {
             b.sheet = "<sheetData><row r=\"1\">" +
                       QByteArray("<c><f>1+1</f></c>").repeated(16384) + "</row>";
             for (int r = 2; r <= 7; ++r)
                 b.sheet += "<row>" + QByteArray("<c><f>1</f></c>").repeated(16384) + "</row>";
             b.sheet += "</sheetData>";
         }},
        {"one text of 11 million characters, past what the XML reader takes",
         [](HandmadeBook& b) {
             b.sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                       QByteArray(11'000'000, 'x') + "</t></is></c></row></sheetData>";
         }},
        {"one shared string of 11 million characters",
         [](HandmadeBook& b) {
             b.sharedStrings = "<si><t>" + QByteArray(11'000'000, 'x') + "</t></si>";
         }},
        {"a long shared formula used by a thousand cells",
         [](HandmadeBook& b) { b = sharedFormulaUsedBy(1000, 8191); }},
        {"more merges than the writer can write back",
         [](HandmadeBook& b) {
             b.sheet = "<sheetData/><mergeCells>";
             for (int r = 1; r <= 65'536; ++r)
                 b.sheet += QStringLiteral("<mergeCell ref=\"A%1:B%1\"/>").arg(r).toUtf8();
             b.sheet += "</mergeCells>";
         }},
    };
    for (const Overfull& c : cases) {
        HandmadeBook book;
        book.sheet = "<sheetData/>";
        c.make(book);
        expectRefused(book, c.why, "велика");
    }
}

TEST_F(HostileTest, TextNotInUtf8IsRefusedNotGarbled) {
    const QByteArray cp1251 = "\xcc\xf3\xea\xe0"; // "Мука" in the Windows code page
    HandmadeBook strings;
    strings.sharedStrings = "<si><t>" + cp1251 + "</t></si>";
    strings.sheet = "<sheetData/>";
    expectRefused(strings, "shared strings", "UTF-8");
    HandmadeBook sheet;
    sheet.sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + cp1251 +
                  "</t></is></c></row></sheetData>";
    expectRefused(sheet, "inline text", "UTF-8");
}

TEST_F(HostileTest, CellsOutOfOrderAndRepeatedAreSorted) {
    HandmadeBook book;
    book.sheet = "<sheetData><row r=\"3\"><c r=\"C3\"><v>33</v></c><c r=\"A3\"><v>31</v></c></row>"
                 "<row r=\"1\"><c r=\"B1\"><v>12</v></c></row>"
                 "<row r=\"3\"><c r=\"C3\"><v>34</v></c></row></sheetData>";
    const Workbook read = openHandmade(book);
    const Sheet& s = read.sheet(0);
    EXPECT_EQ(s.number(1, 2), 12);
    EXPECT_EQ(s.number(3, 1), 31);
    EXPECT_EQ(s.number(3, 3), 34); // the later copy stands
    EXPECT_EQ(s.storedCellCount(), 3u);
}

TEST_F(HostileTest, ImpossibleNumbersAreErrorsAndImpossiblePlacesRefused) {
    // A number that is no finite number reads as the model keeps one (#NUM!), never as an
    // empty cell that a reader would take for 0; a number column that holds garbage is empty.
    HandmadeBook numbers;
    numbers.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>nan</v></c><c r=\"B1\"><v>1e999</v>"
                    "</c><c r=\"C1\"><v>-inf</v></c><c r=\"D1\"><v>пусто</v></c></row></sheetData>";
    const Workbook read = openHandmade(numbers);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(read.sheet(0).value(1, c), CellValue(ErrorValue{QStringLiteral("#NUM!")})) << c;
    EXPECT_TRUE(isEmpty(read.sheet(0).value(1, 4)));
    for (const char* place :
         {"<row r=\"0\"/>", "<row r=\"1048577\"/>", "<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>",
          "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"}) {
        HandmadeBook book;
        book.sheet = "<sheetData>" + QByteArray(place) + "</sheetData>";
        expectRefused(book, place, "повреждена");
    }
}

// A shared formula is a whole formula in every cell that takes it: the text of them all is
// bounded, so that a few kilobytes of file cannot make gigabytes of formulas. Short ones
// used by thousands of cells, as a column of sums, are read.
TEST_F(HostileTest, SharedFormulasExpandWithinBounds) {
    Workbook read = openHandmade(sharedFormulaUsedBy(5000, 20));
    EXPECT_EQ(read.sheet(0).storedCellCount(), 5001u);
    EXPECT_EQ(read.sheet(0).formula(5001, 1), read.sheet(0).formula(1, 1));

    // Refused as a child process would meet it under a cap of 256 MB of memory: without the
    // bound its copies alone would take three gigabytes.
    sharedFormulaUsedBy(5000, 8191).write(path("чужая.xlsx"));
    const int status = RunCapped(256, [&] {
        try {
            Workbook::open(path("чужая.xlsx"));
        } catch (const OfficeError& e) {
            // Not the refusal of a book that ran out of memory: the bound's own.
            return e.message().contains(QStringLiteral("слишком велика: в ней больше данных")) ? 0
                                                                                               : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: opened, 2: another refusal, else killed";
}

TEST_F(HostileTest, ACharacterReferenceToNothingIsDamage) {
    HandmadeBook book;
    book.sheet = "<sheetData/>";
    book.sheetRels = "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/comments\" Target=\"../comments1.xml\"/>";
    book.parts = {{"xl/comments1.xml",
                   "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                   "<authors><author>a</author></authors><commentList><comment ref=\"A1\" "
                   "authorId=\"0\"><text><t>до&#x0;после</t></text></comment></commentList>"
                   "</comments>"}};
    expectRefused(book, "null reference", "повреждён");
}

QByteArray asUtf16WithMark(const QString& text) {
    QByteArray out("\xFF\xFE");
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// A part written in UTF-16 is read as such and written back as UTF-8 saying so; a character
// reference to nothing in it is damage, as in UTF-8, never a text cut short there.
TEST_F(HostileTest, Utf16PartsAreReadAsTheyAreAndWrittenAsTheySay) {
    const auto workbookPart = [](const QString& sheetName) {
        return asUtf16WithMark(
            R"(<?xml version="1.0" encoding="UTF-16"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name=")" +
            sheetName + R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    };
    HandmadeBook book;
    book.sheet = "<sheetData/>";
    book.parts = {{"xl/workbook.xml", workbookPart("Оборудование")}};
    EXPECT_EQ(openHandmade(book).sheet(0).name(), "Оборудование");
    book.parts = {{"xl/workbook.xml", workbookPart("Обо&#0;рудование")}};
    expectRefused(book, "null reference in a sheet name", "повреждён");
    book.parts = {{"xl/workbook.xml", workbookPart("Оборудование").chopped(1)}};
    expectRefused(book, "odd byte", "повреждён");

    const QString body =
        R"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>УТВЕРЖДАЮ &lt;ДОО&gt;</w:t></w:r></w:p></w:body></w:document>)";
    ZipPackage docx;
    docx.setEntry("word/document.xml", asUtf16WithMark(body));
    docx.write(path("акт.docx"));
    DocxTemplate doc = DocxTemplate::open(path("акт.docx"));
    EXPECT_EQ(doc.fill({{QStringLiteral("<ДОО>"), QStringLiteral("Детский сад")}}), 1);
    doc.save(path("акт готов.docx"));
    const QByteArray saved = ZipPackage::read(path("акт готов.docx")).entry("word/document.xml");
    EXPECT_TRUE(saved.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"))
        << saved.left(80).toStdString();
    EXPECT_TRUE(saved.contains("УТВЕРЖДАЮ Детский сад"));
    EXPECT_EQ(DocxTemplate::open(path("акт готов.docx")).text(), "УТВЕРЖДАЮ Детский сад");

    docx.setEntry("word/document.xml", asUtf16WithMark(QString(body).replace("ВЕР", "&#0;ВЕР")));
    docx.write(path("акт.docx"));
    try {
        DocxTemplate::open(path("акт.docx"));
        ADD_FAILURE() << "a text cut at a null reference opened";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.message(), "Документ \"акт.docx\" повреждён.");
    }
}

// A FIFO, a device or a socket named as a book is refused at once, never waited on.
TEST_F(HostileTest, OnlyRegularFilesAreOpened) {
    const QString fifo = path("шаблон.xlsx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        EXPECT_THROW(Workbook::open(file), OfficeError) << file.toStdString();
        EXPECT_THROW(ZipPackage::read(file), OfficeError) << file.toStdString();
        EXPECT_THROW(DocxTemplate::open(file), OfficeError) << file.toStdString();
    }
}

} // namespace
