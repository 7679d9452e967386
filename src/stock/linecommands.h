#pragma once

#include "db/database.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the stock document editor's line commands write, each as one whole.
namespace stock {

// A list row's line: its id (last column) and, for a day menu, its type of eaters.
struct LineRef {
    std::int64_t id = 0;
    std::int64_t eaterType = 0;
};

// Deletes the lines and recomputes the document's sum. A day menu's row removes that type
// of eaters' count, and the dish with its last count. A receipt's batch that expenses or
// write-offs draw on is not deleted: the text says why, and nothing is deleted.
std::optional<QString> DeleteDocumentLines(db::Database& database, int documentKind,
                                           std::int64_t documentId,
                                           const std::vector<LineRef>& lines);

// Deletes every line of the document, with the same refusal for a receipt.
std::optional<QString> DeleteAllDocumentLines(db::Database& database, int documentKind,
                                              std::int64_t documentId);

// Two dishes of a day menu change places; each keeps its counts of eaters.
void SwapDayMenuDishes(db::Database& database, std::int64_t first, std::int64_t second);

// The number of active types of eaters of the day menu's menu type: its rows per dish.
int DayMenuRowsPerDish(db::Database& database, std::int64_t dayMenuId);

} // namespace stock
