// Writes the seeds of the fuzz targets into the folder given: workbooks and documents of
// the kinds the tests make (a dressed print, a hand-written template, a word template).
#include "handmade.h"
#include "office/workbook.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The seeds go under the folder named by the first argument, or the current folder without
    // one; mkpath makes its xlsx and docx subfolders.
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    dir.mkpath(QStringLiteral("xlsx"));
    dir.mkpath(QStringLiteral("docx"));

    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    s.setValue(1, 1, QStringLiteral("Меню-требование"));
    s.merge(office::CellRange::of(1, 1, 1, 4));
    for (int r = 2; r <= 6; ++r) {
        s.setValue(r, 1, QStringLiteral("Продукт %1").arg(r));
        s.setValue(r, 2, r * 1.5);
        // Local R1C1 formulas double column 2 of their own row: for r = 3, B3 holds 4.5 and C3
        // reads =R3C2*2, giving 9.
        s.setFormulaLocal(r, 3, QStringLiteral("=R%1C2*2").arg(r));
    }
    // A localized function name over an R1C1 range: the sum of column 3 in rows 2 to 6.
    s.setFormulaLocal(7, 3, QStringLiteral("=СУММ(R2C3:R6C3)"));
    s.setTableBorders(office::CellRange::of(2, 1, 7, 4));
    s.pageSetup().header = QStringLiteral("&CСтраница &P");
    s.view().frozenRow = 2;
    s.comments().push_back({2, 1, QStringLiteral("примечание"), QStringLiteral("автор")});
    s.links().push_back({3, 1, QStringLiteral("https://example.org"), QString(), QString()});
    office::DataValidation v;
    v.ranges = {office::CellRange::of(2, 4, 6, 4)};
    v.type = office::DataValidation::Type::List;
    v.formula1 = QStringLiteral("\"да,нет\"");
    s.validations().push_back(v);
    office::Sheet& other = book.addSheet(QStringLiteral("Данные"));
    other.setFormula(1, 1, QStringLiteral("=Лист1!C7+1"));
    book.save(dir.filePath(QStringLiteral("xlsx/print.xlsx")));

    HandmadeBook handmade;
    // String 1 is split over two rich-text runs that read together as one word.
    handmade.sharedStrings = "<si><t>Наименование</t></si><si><r><t>Ко</t></r><r><t>д</t></r></si>";
    // A1 and B1 point at those strings. B2 defines a shared formula over B2:B3 with index 0, and
    // B3 names only the index, so its formula must be derived from B2. C1:D2 merges cells that no
    // row lists.
    handmade.sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\">"
                     "<v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><f "
                     "t=\"shared\" ref=\"B2:B3\" si=\"0\">A2*2</f><v>2</v></c></row><row r=\"3\">"
                     "<c r=\"B3\"><f t=\"shared\" si=\"0\"/></c></row></sheetData><mergeCells>"
                     "<mergeCell ref=\"C1:D2\"/></mergeCells>";
    handmade.write(dir.filePath(QStringLiteral("xlsx/handmade.xlsx")));
    farColumnOnEveryRow(20).write(dir.filePath(QStringLiteral("xlsx/far.xlsx")));
    // A long shared formula taken by more cells than its copies may cost, and one long shared
    // string named on every row.
    sharedFormulaUsedBy(150, 8191).write(dir.filePath(QStringLiteral("xlsx/sharedformula.xlsx")));
    HandmadeBook oneString;
    // One string of 100,000 characters is named by 2000 rows whose rows and cells carry no r
    // attribute, so their places come from order alone.
    oneString.sharedStrings = "<si><t>" + QByteArray(100'000, 'x') + "</t></si>";
    oneString.sheet = "<sheetData>" +
                      QByteArray("<row><c t=\"s\"><v>0</v></c></row>").repeated(2000) +
                      "</sheetData>";
    oneString.write(dir.filePath(QStringLiteral("xlsx/onestring.xlsx")));

    office::ZipPackage docx;
    // The marker <ФИОЗавДОО> is split over two runs, and <ДОО> stands both in the body and in a
    // text box inside a drawing.
    docx.setEntry("word/document.xml",
                  "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                  "main\"><w:body><w:p><w:r><w:t>Заведующий: &lt;ФИО</w:t></w:r><w:r><w:t>ЗавДОО"
                  "&gt;</w:t></w:r></w:p><w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r><w:r><w:drawing>"
                  "<w:txbxContent><w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r></w:p></w:txbxContent>"
                  "</w:drawing></w:r></w:p></w:body></w:document>");
    docx.setEntry("word/header1.xml",
                  "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                  "main\"><w:p><w:r><w:t>&lt;ДОО&gt;</w:t></w:r></w:p></w:hdr>");
    // The package holds only these two parts, with no content types or relationships.
    docx.write(dir.filePath(QStringLiteral("docx/template.docx")));
    return 0;
}
