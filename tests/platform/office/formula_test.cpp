#include "office/formula.h"
#include "office/officeerror.h"
#include "office/workbook.h"

#include <gtest/gtest.h>

using namespace office;

namespace {

struct Written {
    const char* typed;
    int row;
    int col;
    const char* a1;
};

// Formulas as the prints type them, and the English A1 text the file must carry.
TEST(Formula, LocalR1C1TextsBecomeEnglishA1) {
    const Written cases[] = {
        {"=сумм(R8C7;R8C9)", 1, 1, "SUM(G8,I8)"},
        {"=СУММ(R22C9+R23C9)", 24, 9, "SUM(I22+I23)"},
        {"=R18C9 +R20C9 ", 22, 9, "I18+I20"},
        {"=R9C8*R9C10", 9, 11, "H9*J9"},
        {"= СУММ(R4C5:R10C5)", 11, 5, "SUM(E4:E10)"},
        {"=(R27C20*R27C14)/1000", 27, 21, "(T27*N27)/1000"},
        {"=сумм(R7C9:R9C10)", 10, 9, "SUM(I7:J9)"},
        {"=R1C1*1,5", 2, 2, "A1*1.5"},
        {"=R[-1]C+RC[-2]", 5, 3, "C4+A5"},
        {"=ОКРУГЛ(R1C1;2)", 2, 1, "ROUND(A1,2)"},
    };
    for (const Written& w : cases) {
        const Formula f =
            Formula::parse(QString::fromUtf8(w.typed), Formula::Syntax::Local, w.row, w.col);
        EXPECT_EQ(f.toA1().toStdString(), w.a1) << w.typed;
    }
    EXPECT_EQ(Formula::parse("=SUM($A$1:B2,3.5)", Formula::Syntax::English, 1, 1).toA1(),
              "SUM($A$1:B2,3.5)");
}

TEST(Formula, UnreadableTextIsAnError) {
    // A known function with the wrong number of arguments is refused when it is typed.
    for (const char* bad : {"=СУММ(R1C1;", "=R1C1 +", "=1 @ 2", "=\"open", "=", "=ЦЕЛОЕ()",
                            "=ОКРУГЛ(R3C1)", "=ABS(1;2)"}) {
        EXPECT_THROW(Formula::parse(QString::fromUtf8(bad), Formula::Syntax::Local, 1, 1),
                     OfficeError)
            << bad;
    }
}

TEST(Formula, ComputedValues) {
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(8, 7, 10.0);
    s.setValue(8, 9, 20.5);
    s.setValue(9, 7, QStringLiteral("текст"));
    s.setFormulaLocal(1, 1, "=сумм(R8C7;R8C9)");
    s.setFormulaLocal(1, 2, "=СУММ(R8C7:R9C9)"); // text in a range does not count
    s.setFormulaLocal(1, 3, "=R8C7/R100C1");
    s.setFormulaLocal(1, 4, "=R9C7*2");
    s.setFormulaLocal(1, 5, "=ОКРУГЛ(2,675;2)+R1C1"); // chained through another formula
    s.setFormulaLocal(1, 6, "=ЕСЛИ(R8C7>5;\"да\";\"нет\")");
    s.setFormulaLocal(1, 7, "=R1C7+1"); // refers to itself
    EXPECT_EQ(s.value(1, 1), CellValue(30.5));
    EXPECT_EQ(s.value(1, 2), CellValue(30.5));
    EXPECT_EQ(s.value(1, 3), CellValue(ErrorValue{"#DIV/0!"}));
    EXPECT_EQ(s.value(1, 4), CellValue(ErrorValue{"#VALUE!"}));
    EXPECT_DOUBLE_EQ(s.number(1, 5), 33.18);
    EXPECT_EQ(s.text(1, 6), "да");
    EXPECT_TRUE(std::holds_alternative<ErrorValue>(s.value(1, 7)));
}

struct OneCase {
    const char* formula;
    CellValue expected;
};

// Functions of fixed arity applied to a blank, a text, a number and a number typed as text
// (R1C1 blank, R2C1 "текст", R3C1 2,675, R4C1 "-3,7"): each argument is counted before
// use and read the way the spreadsheet reads a single value.
TEST(Formula, FixedArityFunctionsOnBlankTextAndNumberCells) {
    const CellValue notANumber = ErrorValue{"#VALUE!"};
    const OneCase cases[] = {
        {"=ЦЕЛОЕ(R1C1)", 0.0},
        {"=ЦЕЛОЕ(R2C1)", notANumber},
        {"=ЦЕЛОЕ(R3C1)", 2.0},
        {"=ЦЕЛОЕ(R4C1)", -4.0},
        {"=ABS(R1C1)", 0.0},
        {"=ABS(R2C1)", notANumber},
        {"=ABS(R4C1)", 3.7},
        {"=ОКРУГЛ(R1C1;2)", 0.0},
        {"=ОКРУГЛ(R2C1;2)", notANumber},
        {"=ОКРУГЛ(R3C1;2)", 2.68},
        {"=ОКРУГЛ(R3C1;R1C1)", 3.0}, // blank digits: none
        {"=ОКРУГЛ(R3C1;R2C1)", notANumber},
        {"=ОКРУГЛВВЕРХ(R1C1;1)", 0.0},
        {"=ОКРУГЛВВЕРХ(R3C1;1)", 2.7},
        {"=ОКРУГЛВНИЗ(R2C1;1)", notANumber},
        {"=ОКРУГЛВНИЗ(R4C1;0)", -3.0},
        {"=ЦЕЛОЕ(R1C1:R3C1)", notANumber}, // a block is no single number
    };
    Workbook book;
    Sheet& s = book.sheet(0);
    s.setValue(2, 1, QStringLiteral("текст"));
    s.setValue(3, 1, 2.675);
    s.setValue(4, 1, QStringLiteral("-3,7"));
    for (const OneCase& c : cases) {
        s.setFormulaLocal(1, 5, QString::fromUtf8(c.formula));
        const CellValue v = s.value(1, 5);
        if (const double* d = std::get_if<double>(&c.expected)) {
            ASSERT_TRUE(std::holds_alternative<double>(v)) << c.formula;
            EXPECT_NEAR(std::get<double>(v), *d, 1e-12) << c.formula;
        } else {
            EXPECT_EQ(v, c.expected) << c.formula;
        }
    }
}

struct Edit {
    const char* name;
    std::function<void(Formula&)> apply;
    const char* a1;
};

// The same formula after each structural edit: references move as the spreadsheet moves
// them, and a deleted cell becomes #REF!.
TEST(Formula, StructuralEditsRepointReferences) {
    const Edit edits[] = {
        {"insert rows above all", [](Formula& f) { f.insertRows(2, 3); },
         "SUM(G11,I11)+SUM(A5:B13)"},
        {"insert rows inside range", [](Formula& f) { f.insertRows(6, 2); },
         "SUM(G10,I10)+SUM(A2:B12)"},
        {"insert rows below all", [](Formula& f) { f.insertRows(20, 2); },
         "SUM(G8,I8)+SUM(A2:B10)"},
        {"delete the referenced row", [](Formula& f) { f.deleteRows(8, 1); },
         "SUM(#REF!,#REF!)+SUM(A2:B9)"},
        {"delete rows above", [](Formula& f) { f.deleteRows(1, 1); }, "SUM(G7,I7)+SUM(A1:B9)"},
        {"delete the whole range", [](Formula& f) { f.deleteRows(2, 9); },
         "SUM(#REF!,#REF!)+SUM(#REF!)"},
        {"insert column", [](Formula& f) { f.insertColumns(8, 1); }, "SUM(G8,J8)+SUM(A2:B10)"},
        {"delete column", [](Formula& f) { f.deleteColumns(2, 1); }, "SUM(F8,H8)+SUM(A2:A10)"},
        {"shift right in rows 1-8",
         [](Formula& f) {
             f.shiftCellsRight({1, 8, 8, 8}, 2);
         },
         "SUM(G8,K8)+SUM(A2:B10)"},
        {"copy two rows down", [](Formula& f) { f.translate(2, 0); }, "SUM(G8,I8)+SUM(A4:B12)"},
    };
    for (const Edit& e : edits) {
        Formula f = Formula::parse(QString::fromUtf8("=сумм(R8C7;R8C9)+СУММ(R[-8]C[-9]:R[0]C[-8])"),
                                   Formula::Syntax::Local, 10, 10);
        e.apply(f);
        EXPECT_EQ(f.toA1().toStdString(), e.a1) << e.name;
    }
}

} // namespace
