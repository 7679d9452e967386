#pragma once

#include <QString>

#include <variant>

namespace office {

// A spreadsheet error shown in a cell ("#REF!", "#DIV/0!", "#VALUE!", "#NAME?").
struct ErrorValue {
    QString code;
    bool operator==(const ErrorValue&) const = default;
};

// What a cell holds or a formula gives: nothing, a number, a text, a truth value or an error.
// Dates are numbers (days since 30.12.1899) shown through a date format, as in the file.
using CellValue = std::variant<std::monostate, double, QString, bool, ErrorValue>;

inline bool isEmpty(const CellValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

} // namespace office
