#pragma once

#include "filledrows.h"
#include "modelayout.h"

#include "db/database.h"

#include <QDate>

#include <cstdint>

// The detail lists of the reference-book window other than a dish's composition, made
// without a window: a dish's recipe lines with its nested cards opened one level, a dish's
// outputs under the headings of their menu types, a product's vitamin contents and
// replacements, and the batches of a product in one unit at a storage with what remains of
// each at a date. Each row's key is the text of its last column. They throw db::Error when
// the database cannot be read.
namespace refbooks {

// The recipes window: product lines, variants ("или"), comments ("Комментарий") and
// nested cards in the order of their main lines, each nested card that is no variant
// followed by its own lines weighed for its net weight.
FilledRows RecipeLines(db::Database& database, const ListLayout& detail, std::int64_t dishId);
FilledRows DishOutputs(db::Database& database, const ListLayout& detail, std::int64_t dishId);
FilledRows VitaminContents(db::Database& database, const ListLayout& detail,
                           std::int64_t productId);
FilledRows Replacements(db::Database& database, const ListLayout& detail, std::int64_t productId);
FilledRows StockBatches(db::Database& database, const ListLayout& detail, std::int64_t storageId,
                        const QDate& day, std::int64_t productId, std::int64_t unitId);

} // namespace refbooks
