#pragma once

#include "office/cellrange.h"
#include "office/cellvalue.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace office {

// How formulas name the sheets of their workbook. Sheets have ids that never change while
// the workbook lives (a renamed sheet keeps its id); 0 stands for the formula's own sheet.
class SheetNames {
public:
    virtual ~SheetNames() = default;
    // The id of the sheet so named (names compare without regard to case); 0 when none.
    virtual int sheetId(const QString& name) const = 0;
    // The sheet's current name; empty when it was deleted.
    virtual QString sheetName(int id) const = 0;
};

// Where a formula takes the values it refers to (sheet ids here are never 0).
class CellSource {
public:
    virtual ~CellSource() = default;
    // The value of one cell; empty for a covered cell of a merge.
    virtual CellValue value(int sheet, int row, int col) = 0;
    // Every value of the range that is not empty, row by row; f returns false to stop.
    virtual void values(int sheet, const CellRange& range,
                        const std::function<bool(const CellValue&)>& f) = 0;
};

// A cell formula kept as tokens whose references hold sheet positions, so that inserting or
// deleting rows and columns re-points them the way the spreadsheet would, and so that it can
// be written as an English A1 formula with a computed value for viewers that never recalculate.
// It reads R1C1 and A1 references alike, also on other sheets of the workbook ('Лист 2'!A1);
// the local syntax takes Russian function names, ";" between arguments and the decimal comma,
// as the prints type them. The text is compiled once into a postfix program, so neither
// reading nor computing a formula recurses, however deeply it nests.
class Formula {
public:
    enum class Syntax { English, Local };
    // The longest formula text the file format takes.
    static constexpr int kMaxLength = 8192;

    // Throws OfficeError on text it cannot read, on a reference outside the sheet and on a
    // known function given the wrong number of arguments. (row, col) is the formula's own
    // cell, needed for relative R1C1 references such as R[-1]C; sheets resolves names of
    // other sheets (without it such a reference cannot be read).
    static Formula parse(const QString& text, Syntax syntax, int row, int col,
                         const SheetNames* sheets = nullptr);
    // A formula this layer cannot read (an external book, a defined name): kept as written.
    static Formula opaque(const QString& a1Text);

    bool isOpaque() const { return opaque_; }
    // Whether this layer can compute it: read, and every function in it is known. A formula
    // that cannot be computed keeps the value the file stored for it.
    bool isComputable() const { return !opaque_ && computable_; }
    // English A1 text without the leading "=": "SUM(G8,I8)", "'Лист 2'!A1*2".
    QString toA1(const SheetNames* sheets = nullptr) const;

    // Structural edits of sheet `sheet` (0: the own sheet) as seen from a formula that lives
    // on sheet `owner`: only references into the edited sheet move.
    void insertRows(int at, int count, int sheet = 0, int owner = 0);
    void deleteRows(int at, int count, int sheet = 0, int owner = 0);
    void insertColumns(int at, int count, int sheet = 0, int owner = 0);
    void deleteColumns(int at, int count, int sheet = 0, int owner = 0);
    // Cells of rows band.top..band.bottom from column band.left on move count columns right.
    void shiftCellsRight(const CellRange& band, int count, int sheet = 0, int owner = 0);
    // A copy placed dRow rows and dCol columns away: relative references follow, fixed
    // ones stay.
    void translate(int dRow, int dCol);
    // References to a deleted sheet become #REF!.
    void sheetRemoved(int sheet);
    // For a copy into another workbook: each named sheet's id through map; a sheet that map
    // gives 0 for is lost (#REF!).
    void remapSheets(const std::function<int(int)>& map);

    // Computes the value; references without a sheet read from ownSheet.
    CellValue evaluate(CellSource& source, int ownSheet) const;

    struct Ref {
        int row = 1;
        int col = 1;
        bool rowFixed = false; // stays put when the formula is copied
        bool colFixed = false;
        bool rowDollar = false; // written with "$" in A1
        bool colDollar = false;
    };
    struct Token {
        enum Kind {
            Number,
            String,
            Bool,
            CellRef,
            RangeRef,
            Function,
            Operator,
            Open,
            Close,
            Separator,
            Error
        };
        Kind kind = Number;
        double number = 0;
        QString text;  // string, function name (English), operator, error code
        int sheet = 0; // of a reference; 0 is the formula's own sheet
        Ref a;
        Ref b;
    };
    // One step of the postfix program: push a token's value, apply an operator to the top
    // of the stack, or call a function on its argc topmost values.
    struct Step {
        enum Op : std::uint8_t {
            Push,
            Negate,
            Percent,
            Add,
            Subtract,
            Multiply,
            Divide,
            Power,
            Concat,
            Equal,
            NotEqual,
            Less,
            Greater,
            LessEqual,
            GreaterEqual,
            Call
        };
        Op op = Push;
        std::uint16_t argc = 0;
        int function = -1; // for Call: index in the function table; -1 when unknown
        std::uint32_t token = 0;
    };
    const std::vector<Token>& tokens() const { return tokens_; }

private:
    friend class CalcEngine;
    friend class FormulaCompiler;
    void moveAxis(bool rows, int at, int count, bool insert, int sheet, int owner);

    std::vector<Token> tokens_;
    std::vector<Step> program_;
    QString opaqueText_;
    bool opaque_ = false;
    bool computable_ = true;
    // Kept by the calculation: the workbook's edit count when the value was computed, and
    // whether it is being computed now (a reference back to it is a circle).
    mutable std::uint64_t stamp_ = 0;
    mutable bool busy_ = false;
};

// Days since 30.12.1899 and back, as the spreadsheet counts dates.
double dateToSerial(int year, int month, int day);

} // namespace office
