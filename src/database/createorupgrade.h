#pragma once

#include <QString>

namespace database {

// Makes a new database file (create = true) or opens an existing one for exclusive use,
// checks it and brings it up to date (create = false). Shows its own message and answers
// false when it cannot.
bool CreateOrUpgradeDatabase(const QString& path, bool create);

// The warning shown when the file is held by another program.
QString ExclusiveAccessMessage(const QString& path);

// When the file's folder does not exist, or the file or its folder cannot be written, shows
// why (the program's words, the file or folder named) and answers true: such a file is
// refused at start rather than opened to fail at the first save.
bool RefuseUnusableFile(const QString& path);

} // namespace database
