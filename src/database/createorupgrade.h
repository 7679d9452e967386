#pragma once

#include <QString>

namespace database {

// Makes a new database file (create = true) or opens an existing one for exclusive use,
// checks it and brings it up to date (create = false). Shows its own message and answers
// false when it cannot.
bool CreateOrUpgradeDatabase(const QString& path, bool create);

// The warning shown when the file is held by another program.
QString ExclusiveAccessMessage(const QString& path);

} // namespace database
