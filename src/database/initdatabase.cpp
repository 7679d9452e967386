#include "initdatabase.h"

#include "createorupgrade.h"
#include "newdatabasefile.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/fileaccess.h"
#include "prompt/prompt.h"

#include <QFileInfo>

namespace database {

namespace {

// A file to be made anew: none, an empty one, or a database without a single table (what a
// start killed while creating left before new files were made under a temporary name; the
// open rolls its journal back to nothing).
bool needsNewFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists() || file.size() == 0)
        return true;
    try {
        return db::Database::open(path)
                   ->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"))
                   .toInt() == 0;
    } catch (const db::Error&) {
        return false; // the open that follows tells what is wrong with it
    }
}

} // namespace

bool InitDatabase(QString& path, bool& /*flag*/) {
    core::CloseDatabase();
    QString file = path;
    if (file.isEmpty())
        file = core::globals().DatabasePath;
    if (file.isEmpty())
        file = core::DefaultDatabasePath();

    if (RefuseUnusableFile(file))
        return false;
    if (needsNewFile(file)) {
        // The first fill of a new database goes here, as the fill handed to the making of
        // the file: the file takes its name only once the fill has been written.
        if (!MakeNewDatabaseFile(file))
            return false;
    } else if (!CreateOrUpgradeDatabase(file, false)) {
        return false;
    }
    try {
        core::SetCurrentDatabase(db::Database::open(file, db::OpenMode::OpenExisting));
    } catch (const db::Error&) {
        prompt::warning(ExclusiveAccessMessage(file));
        return false;
    }
    return true;
}

void CheckAndRepairDatabase(bool& /*quiet*/, bool& /*keepRecipeDuplicates*/) {
    if (!core::globals().MainWindowLoaded)
        return;
}

} // namespace database
