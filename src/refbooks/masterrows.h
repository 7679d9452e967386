#pragma once

#include "filledrows.h"
#include "masterquery.h"
#include "modelayout.h"

#include "db/database.h"

// The rows of the reference-book window's master list, made without a window: one row per
// row of the mode's query, each column from its field, with the cells that need more than
// their field (vitamin contents, the planned days a day menu was made from, a missing sum)
// and the grouped rows of the food norms. Each row's key is the text of its last column.
namespace refbooks {

// The caption of the row that closes each group of the food norms.
QString NormGroupCaption();

// Throws db::Error when the query fails.
FilledRows FillMasterRows(db::Database& database, const ModeLayout& layout, const Query& query);

} // namespace refbooks
