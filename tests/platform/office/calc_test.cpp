// What formulas compute and what the saved file tells a viewer about them.
#include "handmade.h"
#include "office/officeerror.h"
#include "office/workbook.h"
#include "office/zippackage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace office;

namespace {

class CalcTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    Workbook book;
    Sheet& s = book.sheet(0);
};

struct Case {
    const char* formula;
    CellValue expected;
};

// The spreadsheet's own rules: numbers before texts before truth values, texts without
// regard to case, numbers equal to 15 digits, a blank beside a number is 0.
TEST_F(CalcTest, ComparisonsAndArithmeticFollowTheSpreadsheet) {
    const Case cases[] = {
        {"=\"1\"<2", false},
        {"=2<\"1\"", true},
        {"=0,1+0,2=0,3", true},
        {"=0,1+0,2-0,3=0", false}, // as in the spreadsheet: the difference is not 0
        {"=\"борщ\"=\"БОРЩ\"", true},
        {"=ИСТИНА>1", true},
        {"=R1C1=0", true}, // R1C1 is blank
        {"=R1C1=\"\"", true},
        {"=\"0,5\"*2", 1.0},
        {"=\"текст\"*2", ErrorValue{"#VALUE!"}},
        {"=10^400", ErrorValue{"#NUM!"}},
        {"=(-8)^(1/3)", ErrorValue{"#NUM!"}},
        {"=1/0", ErrorValue{"#DIV/0!"}},
        {"=-2^2", 4.0},
        {"=2^3^2", 64.0},
        {"=50%+1", 1.5},
        {"=\"Итого: \"&1,5", QStringLiteral("Итого: 1,5")},
        {"=ЕСЛИ(R1C1;\"да\";\"нет\")", QStringLiteral("нет")},
        {"=ЕСЛИОШИБКА(1/0;-1)", -1.0},
        {"=И(1;ИСТИНА;2>1)", true},
        {"=ОСТАТ(-7;3)", 2.0},
        {"=ОТБР(-2,78;1)", -2.7},
        {"=СЧЁТЗ(R2C1:R4C1)", 2.0},
        {"=ПРОИЗВЕД(R2C1:R4C1)", 5.0},
    };
    s.setValue(2, 1, 5.0);
    s.setValue(3, 1, QStringLiteral("не число"));
    for (const Case& c : cases) {
        s.setFormulaLocal(1, 3, QString::fromUtf8(c.formula));
        const CellValue v = s.value(1, 3);
        if (const double* d = std::get_if<double>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<double>(v)) << c.formula;
            EXPECT_NEAR(std::get<double>(v), *d, 1e-12) << c.formula;
        } else {
            EXPECT_EQ(v, c.expected) << c.formula;
        }
    }
}

TEST_F(CalcTest, ReferencesOutsideTheSheetAreRefused) {
    for (const char* text : {"=СУММ(R[-4]C:R1C1)", "=СУММ(R1C1:R2000000C1)", "=R1C[20000]",
                             "=SUM(A1:A2000000)", "=XFE1+1", "=R0C1"}) {
        try {
            s.setFormulaLocal(2, 1, QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const OfficeError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("за пределами листа")))
                << text << e.message().toStdString();
        }
    }
}

// A running total down a long sheet: each row refers to the one above, deeper than any
// call stack would hold; and a circle of references ends in #VALUE!, not in a hang.
TEST_F(CalcTest, LongChainsAreComputedAndCirclesStop) {
    const int rows = 50000;
    s.setValue(1, 1, 1.0);
    for (int r = 2; r <= rows; ++r)
        s.setFormulaLocal(r, 1, QStringLiteral("=R[-1]C+1"));
    s.setFormulaLocal(1, 2, QStringLiteral("=СУММ(R1C1:R%1C1)").arg(rows));
    EXPECT_EQ(s.number(rows, 1), rows);
    EXPECT_EQ(s.number(1, 2), static_cast<double>(rows) * (rows + 1) / 2);
    s.setValue(1, 1, 11.0); // an edit makes every result stale
    EXPECT_EQ(s.number(rows, 1), rows + 10);

    s.setFormulaLocal(1, 4, "=R1C5+1");
    s.setFormulaLocal(1, 5, "=R1C4+1");
    EXPECT_EQ(s.value(1, 4), CellValue(ErrorValue{"#VALUE!"}));
    EXPECT_EQ(s.value(1, 5), CellValue(ErrorValue{"#VALUE!"}));
}

TEST_F(CalcTest, FormulasOnOtherSheetsFollowRenamesInsertionsAndDeletions) {
    Sheet& data = book.addSheet(QStringLiteral("Данные"));
    data.setValue(1, 1, 10.0);
    data.setValue(2, 1, 20.0);
    s.setFormulaLocal(1, 1, "='Данные'!R1C1*2");
    s.setFormula(2, 1, "=SUM(Данные!A1:A2)");
    EXPECT_EQ(s.number(1, 1), 20);
    EXPECT_EQ(s.number(2, 1), 30);
    data.setName(QStringLiteral("Запасы на складе"));
    data.insertRows(1, 3);
    EXPECT_EQ(s.formula(1, 1), "'Запасы на складе'!A4*2");
    EXPECT_EQ(s.formula(2, 1), "SUM('Запасы на складе'!A4:A5)");
    EXPECT_EQ(s.number(2, 1), 30);
    s.insertRows(1, 1); // an insertion on the formula's own sheet leaves the other alone
    EXPECT_EQ(s.formula(3, 1), "SUM('Запасы на складе'!A4:A5)");

    book.save(path("сводка.xlsx"));
    Workbook read = Workbook::open(path("сводка.xlsx"));
    EXPECT_EQ(read.sheet(0).formula(2, 1), "'Запасы на складе'!A4*2");
    read.sheet(1).setValue(4, 1, 15.0);
    EXPECT_EQ(read.sheet(0).number(3, 1), 35);

    book.removeSheet(1);
    EXPECT_EQ(s.formula(2, 1), "#REF!*2");
    EXPECT_EQ(s.value(2, 1), CellValue(ErrorValue{"#REF!"}));
}

// An error is stored as the error and a truth value as a truth value, so viewers that
// show the stored results never show 0 or a text in their place; nothing is "NAN".
TEST_F(CalcTest, ErrorsAndTruthValuesAreStoredAsSuch) {
    s.setFormulaLocal(1, 1, "=1/0");
    s.setFormulaLocal(1, 2, "=1<2");
    s.setFormulaLocal(1, 3, "=НЕ(ИСТИНА)");
    s.setFormulaLocal(1, 4, "=\"x\"*1");
    s.setValue(1, 5, std::nan(""));
    s.setValue(1, 6, ErrorValue{"#N/A"});
    s.setFormulaLocal(1, 7, "=10^400");
    book.save(path("ошибки.xlsx"));

    const QByteArray xml = ZipPackage::read(path("ошибки.xlsx")).entry("xl/worksheets/sheet1.xml");
    EXPECT_FALSE(xml.toLower().contains("nan")) << xml.toStdString();
    EXPECT_FALSE(xml.toLower().contains(">inf")) << xml.toStdString();
    Workbook read = Workbook::open(path("ошибки.xlsx"));
    const Sheet& r = read.sheet(0);
    const CellValue stored[] = {ErrorValue{"#DIV/0!"},
                                true,
                                false,
                                ErrorValue{"#VALUE!"},
                                ErrorValue{"#NUM!"},
                                ErrorValue{"#N/A"},
                                ErrorValue{"#NUM!"}};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(r.findCell(1, c)->value, stored[c - 1]) << c;
    EXPECT_EQ(r.formula(1, 1), "1/0");
}

// A function this layer does not compute keeps the value the template stored, and so do
// the formulas built on it; the saved book asks viewers to compute everything again.
TEST_F(CalcTest, UnknownFunctionsKeepTheTemplateValue) {
    HandmadeBook tpl;
    tpl.sheet = "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><v>3</v></c>"
                "<c r=\"C1\"><f>SUMPRODUCT(A1:A2,B1:B2)</f><v>26</v></c>"
                "<c r=\"D1\"><f>C1*2</f><v>52</v></c></row>"
                "<row r=\"2\"><c r=\"A2\"><v>4</v></c><c r=\"B2\"><v>5</v></c></row></sheetData>";
    tpl.write(path("шаблон.xlsx"));
    Workbook t = Workbook::open(path("шаблон.xlsx"));
    Sheet& ts = t.sheet(0);
    ts.setValue(5, 5, 1.0); // an edit elsewhere: the known formula is computed again
    EXPECT_EQ(ts.number(1, 3), 26);
    EXPECT_EQ(ts.number(1, 4), 52);
    EXPECT_TRUE(t.needsRecalculation());
    t.save(path("печать.xlsx"));
    const Workbook read = Workbook::open(path("печать.xlsx"));
    EXPECT_EQ(read.sheet(0).formula(1, 3), "SUMPRODUCT(A1:A2,B1:B2)");
    EXPECT_EQ(read.sheet(0).number(1, 3), 26);
    const QByteArray workbookXml = ZipPackage::read(path("печать.xlsx")).entry("xl/workbook.xml");
    EXPECT_TRUE(workbookXml.contains("fullCalcOnLoad=\"1\"")) << workbookXml.toStdString();
}

} // namespace
