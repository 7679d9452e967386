#pragma once

#include "db/database.h"

namespace core {

// Names typed or imported with line breaks show on one line in lists and prints: every
// carriage return and line feed pair in the names of products, dishes and types of eaters
// (name and short name) becomes one blank. Only rows holding such a pair are written; a
// lone carriage return or line feed stays. A table or column that fails is passed over
// (and logged) and the next one is still cleaned.
void RemoveNameLineBreaks(db::Database& database);

} // namespace core
