#pragma once

#include "documentkinds.h"

#include "db/database.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <vector>

// The lines list of the stock document editor and its totals, without the window.
namespace stock {

struct LinesRequest {
    int kind = kind::Receipt;
    std::int64_t documentId = 0; // a day menu's id for a day menu
    int menuTypeStatus = 0;      // a day menu: 1 by dish categories, else by meals
    int costBasis = -1;          // a day menu: the item data of the chosen basis, -1 none
    QDate costDate;              // a day menu: the costing date
    int roundDigits = 3;
};

// One row per line, the cells of every column (column 0 empty), as the list shows them.
using LineRows = std::vector<QStringList>;

LineRows DocumentLines(db::Database& database, const LinesRequest& request,
                       const std::vector<LineColumn>& columns);

// The menu type status of a saved day menu: 1 by dish categories, 2 by meals, 0 unknown.
int DayMenuTypeStatus(db::Database& database, std::int64_t dayMenuId);

// The cost of one portion of a dish on a costing basis (0 for a basis that is not offered).
double PortionCost(db::Database& database, int costBasis, bool stockKeeping, std::int64_t cardId,
                   double portionWeight, double cardCost, const QString& cardMarkup,
                   const QDate& costDate);

// The sum of the amounts the list shows in the kind's amount column; cells that are no
// number add nothing.
double ListedTotal(const LineRows& rows, int documentKind);

// Stores a document's total: a day menu's as summed with its costing basis, any other's
// rounded to the program's decimals. A document of no row is left alone.
void StoreDocumentTotal(db::Database& database, int documentKind, std::int64_t documentId,
                        double total, int roundDigits, int costBasis = 0);

// The totals line after a refill: "Итого: ", the total and the currency, nothing between
// them; a day menu costed by the last delivery says that each dish was rounded.
QString TotalCaption(double total, const QString& currency, bool dayMenuByLastDelivery = false);

// A number as the lists show it: decimal comma, no grouping, no trailing zeros.
QString ListNumber(double value);

} // namespace stock
