#pragma once

#include <QString>

// The one writable folder of the program: its database, log, templates, printed
// documents, archive, imports and exports. By default the user's application data
// folder; the command line may name another.
namespace settings {

// The folder "snedara" of the user's data folders (XDG_DATA_HOME, else ~/.local/share);
// when that holds no database "vexa.mdb" and its own subfolder "snedara" holds one, that
// subfolder.
QString DefaultDataFolder();

QString dataFolder();
void setDataFolder(const QString& path);
// A path inside the data folder.
QString dataPath(const QString& relative);
// Makes the folder when it is missing; false when it cannot be made.
bool ensureDataFolder();

} // namespace settings
