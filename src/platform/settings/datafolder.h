#pragma once

#include <QString>

// The one writable folder of the program: its database, log, templates, printed
// documents, archive, imports and exports. By default the user's application data
// folder; the command line may name another.
namespace settings {

QString dataFolder();
void setDataFolder(const QString& path);
// A path inside the data folder.
QString dataPath(const QString& relative);
// Makes the folder when it is missing; false when it cannot be made.
bool ensureDataFolder();

} // namespace settings
