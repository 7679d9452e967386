#pragma once

#include "sheetprofiles.h"

#include "db/database.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// The two passes of the spreadsheet import over the rows read from a workbook: the check,
// which marks every row an import would not add, and the import, which adds the rows that
// pass to the mode's table. Neither needs a window.
namespace exchange {

// One row of the import list, in the order the user sees the list.
struct ImportRow {
    QStringList cells; // one per profile column, as read
    bool selected = false;
    bool remove = false; // marked "удалить" by the check: the import would not add it
};

// The check: marks every row that is rejected (an empty required cell, a name that no
// reference row has, a unique value the table already holds, a number column holding what is
// no finite number) and then every later row that repeats an earlier kept one in a unique
// column. Answers how many rows stay, which an import would add. Nothing is written.
int CheckImportRows(db::Database& database, const ImportProfile& profile,
                    std::vector<ImportRow>& rows);

struct SheetImportOutcome {
    int added = 0; // rows written
    // Rows the database does not take: refused by it, or holding what is no finite number
    // in a number column (which it could only store as nothing or 0).
    int refused = 0;
    QStringList reasons; // why, each reason once
};

// The import: when two or more rows are selected only those, otherwise every row, each
// checked as the check does and written when it passes; a row that repeats one written
// before in a unique column is rejected. Stock remainders are written as opening balances
// (status -1) of the store. Everything is one transaction with a savepoint per row: a row
// the database refuses is left out and reported in the outcome; any other failure undoes
// the whole import and is thrown (db::Error).
SheetImportOutcome ImportSheetRows(db::Database& database, const ImportProfile& profile,
                                   std::int64_t storeId, const std::vector<ImportRow>& rows);

// The rows the import takes: the selected ones when there are two or more, else all.
std::vector<std::size_t> RowsToImport(const std::vector<ImportRow>& rows);

} // namespace exchange
