#include "support/updaterfile.h"

#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace support {

void ApplyUpdaterFile() {
    const QString waitingFolder = settings::dataPath(QStringLiteral("WinSys"));
    // A link standing there is none of ours: it is removed as a link, and nothing it leads
    // to is read or removed.
    if (QFileInfo(waitingFolder).isSymLink()) {
        QFile::remove(waitingFolder);
        return;
    }
    if (!QFileInfo(waitingFolder).isDir())
        return;
    const QString waiting = QDir(waitingFolder).filePath(QStringLiteral("Update.exe"));
    const QString updater = settings::dataPath(QStringLiteral("Update.exe"));
    const QFileInfo waitingInfo(waiting);
    if (waitingInfo.isFile() && !waitingInfo.isSymLink()) {
        const QString temporary = updater + QStringLiteral(".new");
        QFile::remove(temporary);
        // The old updater is replaced in one step, so that it is never left half-written.
        const bool copied = QFile::copy(waiting, temporary);
        const bool renamed = copied && std::rename(QFile::encodeName(temporary).constData(),
                                                   QFile::encodeName(updater).constData()) == 0;
        if (!renamed) {
            QFile::remove(temporary);
            return;
        }
    }
    QDir(waitingFolder).removeRecursively();
}

} // namespace support
