#pragma once

#include <QString>

namespace database {

// Makes the database ready and leaves it open for exclusive use as the current database.
// An empty path means the installation's file (the "DB" setting or the default); a
// missing file is created first. Answers false, after its own message, when the file
// could not be created or opened.
bool InitDatabase(QString& path, bool& flag);

// The check run at start-up and from the menu; does nothing until the main window has
// loaded once.
void CheckAndRepairDatabase(bool& quiet, bool& keepRecipeDuplicates);

} // namespace database
