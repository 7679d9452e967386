#pragma once

#include "modelayout.h"

#include "db/database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

// The query behind the reference-book window's master list, per window mode: the filtered
// books with the key of the filter's chosen entry, the journals over their period (both
// days included), the stock remainders at their date, the others as the layout gives them.
namespace refbooks {

struct Query {
    QString sql; // empty: the list has no rows
    db::Params params;
};

struct MasterQueryInputs {
    std::optional<std::int64_t> filterId; // the chosen filter entry's key; none without a choice
    QDate periodStart;                    // also the stock remainders' date
    QDate periodEnd;
    QString roundDigitsText; // "tochOkrugl" of "User": decimals of the journals' sums
    QString maskDigitsText;  // "tochOkrugl" of "Settings": decimals they are shown with
};

// The stock remainders read their batches when the query is made.
Query MasterQuery(db::Database& database, const ModeLayout& layout,
                  const MasterQueryInputs& inputs);

// The decimals a journal's sums are rounded to: the setting when it holds a number, else 3
// in the expenses and receipts and 2 in the orders and write-offs.
int JournalRoundDigits(int mode, const QString& roundDigitsText);
// The mask the sums are shown with: "0.0" to "0.0000" for 1 to 4 decimals, "0.00000" else.
QString JournalSumMask(const QString& maskDigitsText);

// Takes the blanks off both ends of the product-group names of the food norms, in one
// statement that touches only the names that change; answers the number of names changed.
int TrimNormGroupNames(db::Database& database);

} // namespace refbooks
