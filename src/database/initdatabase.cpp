#include "initdatabase.h"

#include "createorupgrade.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "prompt/prompt.h"

#include <QFileInfo>

namespace database {

bool InitDatabase(QString& path, bool& /*flag*/) {
    core::CloseDatabase();
    QString file = path;
    if (file.isEmpty())
        file = core::globals().DatabasePath;
    if (file.isEmpty())
        file = core::DefaultDatabasePath();

    if (!QFileInfo::exists(file)) {
        if (!CreateOrUpgradeDatabase(file, true) || !CreateOrUpgradeDatabase(file, false))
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
