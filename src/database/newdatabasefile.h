#pragma once

#include <QString>

#include <functional>

namespace database {

// The first fill of a new file, run on the file under its temporary name (the path given):
// it opens the file, writes the rows a new database starts with, closes it again and
// answers whether all was written. Its own messages are shown before it answers false.
using FirstFill = std::function<bool(const QString& temporaryPath)>;

// The name a new database file is made under until it is complete.
QString TemporaryDatabasePath(const QString& path);

// Makes a new database file at path: created with every table, checked and upgraded (the two
// calls of CreateOrUpgradeDatabase) and filled, all under the temporary name, and only then
// renamed into place, replacing an empty file found there. A start killed on the way leaves
// at most the temporary file, which the next start removes: never a half-made file under the
// real name. Answers false, after its own message, when the file could not be made.
bool MakeNewDatabaseFile(const QString& path, const FirstFill& fill = {});

} // namespace database
