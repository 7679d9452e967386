#pragma once

#include "office/cellrange.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a sheet of a template carries besides its cells, kept so that a template loaded and
// saved again looks and behaves as it did.
namespace office {

// How the sheet shows on screen.
struct SheetView {
    enum class Visibility : std::uint8_t { Visible, Hidden, VeryHidden };
    // The first row and column that scroll; 1 and 1 when nothing is frozen.
    int frozenRow = 1;
    int frozenCol = 1;
    int zoom = 100; // percent, 10..400
    // The cell the cursor stands on when the book is opened.
    int activeRow = 1;
    int activeCol = 1;
    bool showGridLines = true;
    bool showZeros = true;
    bool rightToLeft = false;
    std::optional<std::uint32_t> tabColor; // 0xRRGGBB
    Visibility visibility = Visibility::Visible;
    // Outline symbols: shown at all, summary rows below and columns to the right.
    bool outlineSymbols = true;
    bool summaryBelow = true;
    bool summaryRight = true;
};

// A rule for what may be typed into cells, with the messages the spreadsheet shows.
struct DataValidation {
    enum class Type : std::uint8_t { Any, Whole, Decimal, List, Date, Time, TextLength, Custom };
    enum class Operator : std::uint8_t {
        Between,
        NotBetween,
        Equal,
        NotEqual,
        Greater,
        Less,
        GreaterOrEqual,
        LessOrEqual
    };
    enum class ErrorStyle : std::uint8_t { Stop, Warning, Information };
    std::vector<CellRange> ranges;
    Type type = Type::Any;
    Operator op = Operator::Between;
    // As the file writes them, without "=": "10", "$A$1:$A$5", "\"да,нет\"".
    QString formula1;
    QString formula2;
    bool allowBlank = true;
    bool dropDown = true; // the list arrow (the file stores its absence)
    bool showInput = true;
    bool showError = true;
    ErrorStyle errorStyle = ErrorStyle::Stop;
    QString inputTitle;
    QString inputMessage;
    QString errorTitle;
    QString errorMessage;
    bool operator==(const DataValidation&) const = default;
};

// A note attached to a cell.
struct CellComment {
    int row = 1;
    int col = 1;
    QString text;
    QString author;
    bool operator==(const CellComment&) const = default;
};

// A link on a cell: a web or mail address, or a place in this workbook ("'Лист 2'!A1").
struct CellLink {
    int row = 1;
    int col = 1;
    QString url;      // empty for a place in the workbook
    QString location; // the place, or the part after "#" of an address
    QString tooltip;
    bool operator==(const CellLink&) const = default;
};

} // namespace office
