#pragma once

#include "documentsave.h"

#include <QDate>
#include <QTime>

#include <cstdint>
#include <optional>

// What the stock document editor does to the database while it opens, without the window.
namespace stock {

// Recipe lines whose product no longer exists are removed (not when a food norm opens);
// answers how many.
int RemoveOrphanRecipeLines(db::Database& database);

// The header row of a document: its columns by name; nothing when the row has gone.
std::optional<db::Row> ReadHeaderRow(db::Database& database, int documentKind,
                                     std::int64_t documentId);

// A copy opened in the editor: its header is written at once and, when the source has
// lines and the user agrees, its lines with it (a day menu's with their eater counts), in
// one transaction; lines are written only under a written header. A day menu whose source
// has no lines is written by the OK command. Leaves the session's flags as the editor goes
// on with them.
void WriteCopyAtOpening(DocumentSession& session, editors::EditorFields& fields,
                        db::Database& database);

// An expense written by code without showing the editor (the day-menu expense, the issue
// of a menu-requirement): its header as the editor writes a new expense, numbered next (a
// taken number is replaced without asking), dated `date` at `time`, with no lines yet.
// The new expense's id, 0 when nothing was written.
std::int64_t WriteAutomaticExpense(db::Database& database, const QDate& date, const QTime& time);

// Whether the expense was written by posting a menu-requirement.
bool IsRequirementExpense(db::Database& database, std::int64_t expenseId);

// The automatic write-off of a new write-off document: on the user's Yes, the expired
// batches as lines of the new document, each rounded by its product's rule or the
// program's decimals, written with the header in one transaction. Nothing to write is
// said and writes no header. True when the document was written.
bool FillNewWriteOff(DocumentSession& session, editors::EditorFields& fields,
                     db::Database& database, const QDate& today, int roundDigits);

} // namespace stock
