#pragma once

#include "dberror.h"

struct sqlite3;

// Inside the database layer only: the engine's failures turned into the program's errors.
namespace db::detail {

// The error for a result code of the engine on a connection (null before one is open): known
// failures of the file in the program's words, without the engine's English; failures of a
// statement with the engine's own description, which names what is wrong in the text.
Error engineError(sqlite3* handle, int resultCode);

} // namespace db::detail
