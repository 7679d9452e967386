#pragma once

#include "db/database.h"
#include "db/jettypes.h"

#include <QString>

#include <optional>
#include <vector>

// What the spreadsheet import of a reference book looks for in a workbook: one profile per
// window mode, each a list of columns found by their captions in the sheet's header row.
namespace exchange {

enum class CheckLevel {
    Optional = 0,       // the cell may be empty
    Required = 1,       // an empty cell rejects the row
    RequiredUnique = 2, // required, and the value must be new to the table and to the list
};

struct ImportColumn {
    QString ColumnCaption;         // the header looked for, and the list column's header
    double ColumnWidthDivisor = 0; // the list column is (list width / divisor) wide; 0: hidden
    int ColumnAlignment = 0;       // 0 left, 1 right, 2 centre
    QString TargetField;           // empty: the cell is not stored
    QString LookupTable;           // a reference column: the cell names a row of this table
    QString LookupField;           // by this field; the row's id is stored
    CheckLevel Level = CheckLevel::Optional;
    bool NumericFlag = false; // the cell is read as a number rounded to 2 decimals
    // The target field's type and size as the table declares them; 0 when the table has no
    // such field (its cells are then never cut nor stored).
    int TargetFieldType = 0;
    int TargetFieldSize = 0;
    // The size of a reference column's name field when it is a text field; 0 otherwise.
    int LookupFieldSize = 0;

    bool isReference() const { return !LookupField.isEmpty(); }
    db::JetType fieldType() const { return static_cast<db::JetType>(TargetFieldType); }
};

struct ImportProfile {
    int mode = 0;
    QString table; // the mode's table, which receives the rows
    std::vector<ImportColumn> columns;
};

// The profile of a window mode, with the target fields' types and sizes read from the
// database's table; nothing for a mode the import does not serve. The price column of the
// stock remainders is captioned with the current currency's short name.
std::optional<ImportProfile> BuildImportProfile(int mode, db::Database& database);

// "Цена, " and the short name of the currency marked current ("Цена, " with nothing after
// the blank when none is marked).
QString PriceCaption(db::Database& database);

// The modes that keep food norms and stock remainders, whose import differs a little.
constexpr int NormsImportMode = 8;
constexpr int StockImportMode = 19;

} // namespace exchange
