/*
 * Gives the program's single Globals, made on first use, its title and default database file.
 */
#include "globals.h"

#include "prompt/prompt.h"
#include "settings/datafolder.h"

namespace core {

Globals& globals() {
    static Globals g;
    return g;
}

QString ApplicationTitle() {
    return prompt::applicationTitle();
}

QString DefaultDatabasePath() {
    return settings::dataPath(QStringLiteral("vexa") + QStringLiteral(".mdb"));
}

} // namespace core
