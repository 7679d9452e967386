#pragma once

#include "office/cellrange.h"
#include "office/cellvalue.h"

#include <functional>
#include <vector>

namespace office {

// A cell formula kept as tokens whose references hold sheet positions, so that inserting or
// deleting rows and columns re-points them the way the spreadsheet would, and so that it can
// be written as an English A1 formula with a computed value for viewers that never recalculate.
// It reads R1C1 and A1 references alike; the local syntax takes Russian function names, ";"
// between arguments and the decimal comma, as the prints type them.
class Formula {
public:
    enum class Syntax { English, Local };

    // Throws OfficeError on text it cannot read. (row, col) is the formula's own cell,
    // needed for relative R1C1 references such as R[-1]C.
    static Formula parse(const QString& text, Syntax syntax, int row, int col);
    // A formula this layer cannot read (another sheet's cells, say): kept as written.
    static Formula opaque(const QString& a1Text);

    bool isOpaque() const { return opaque_; }
    // English A1 text without the leading "=": "SUM(G8,I8)".
    QString toA1() const;

    void insertRows(int at, int count);
    void deleteRows(int at, int count);
    void insertColumns(int at, int count);
    void deleteColumns(int at, int count);
    // Cells of rows band.top..band.bottom from column band.left on move count columns right.
    void shiftCellsRight(const CellRange& band, int count);
    // A copy placed dRow rows and dCol columns away: relative references follow, fixed
    // ones stay.
    void translate(int dRow, int dCol);

    using CellLookup = std::function<CellValue(int row, int col)>;
    CellValue evaluate(const CellLookup& lookup) const;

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
        QString text; // string, function name (English), operator, error code
        Ref a;
        Ref b;
    };

private:
    void moveAxis(bool rows, int at, int count, bool insert);

    std::vector<Token> tokens_;
    bool opaque_ = false;
    QString opaqueText_;
};

// Days since 30.12.1899 and back, as the spreadsheet counts dates.
double dateToSerial(int year, int month, int day);

} // namespace office
