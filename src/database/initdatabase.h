#pragma once

#include "databasecheck.h"

#include <QString>

namespace database {

// Makes the database ready and leaves it open for exclusive use as the current database.
// An empty path means the installation's file (the "DB" setting or the default); a
// missing file is created first. Answers false, after its own message, when the file
// could not be created or opened.
bool InitDatabase(QString& path, bool& flag);

} // namespace database
