#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <vector>

// The six kinds of document the stock document editor opens, and what each one is made of:
// its header fields, the columns of its lines list and its tables.
namespace stock {

namespace kind {
constexpr int FoodNorm = 8;
constexpr int DayMenu = 11;
constexpr int Expense = 22;
constexpr int Receipt = 24;
constexpr int WriteOff = 25;
constexpr int Order = 28;
} // namespace kind

bool IsStockDocumentKind(int documentKind);

// How a header field is shown.
namespace control {
constexpr int Text = 0;  // Text1
constexpr int List = 1;  // Cm1
constexpr int Check = 2; // Ch1
constexpr int Date = 3;  // DT1
constexpr int Text2 = 4; // Text2
constexpr int Time = 6;  // DT1 in time format
} // namespace control

struct HeaderField {
    QString caption;
    int control = control::Text;
    QString source;    // the header row's column ("" for a field shown only)
    int parameter = 0; // a text's length limit, a list's number
    int check = 0;     // 0 none, 1 required, 2 required and unique
    bool locked = false;
    int rule = 0; // 0 none, 1 numeric, 2 a number other than 0, 3 a time hh:mm
};

struct LineColumn {
    QString caption;
    int divisor = 0;
    int minWidth = 0;  // twips
    int alignment = 0; // 0 left, 1 right, 2 centre
    QString field;
};

// The header tables, line tables and references of a kind.
struct KindTables {
    QString header;
    QString lines;
    QString link;      // the line's column that names its document
    QString dateField; // "" for a food norm
    QString caption;   // the window's caption
};
KindTables TablesOf(int documentKind);

std::vector<HeaderField> HeaderLayout(int documentKind);

// The short name of the main currency, "" when none is marked.
QString MainCurrency(db::Database& database);

// The costing bases a day menu offers (list 252): with stock keeping on, the last delivery
// first.
QStringList CostBases(bool stockKeeping);

// The columns of the lines list. A day menu's depend on how its menu type groups dishes
// and on the chosen costing basis.
std::vector<LineColumn> LineColumns(int documentKind, const QString& currency,
                                    int menuTypeStatus = 0, const QString& costBasis = {});

// The column whose amounts make the document's total: 7 day menu, 10 receipt, 5 otherwise.
int AmountColumn(int documentKind);

} // namespace stock
