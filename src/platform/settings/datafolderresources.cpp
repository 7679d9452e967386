#include "datafolderresources.h"

#include "datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace settings {

QString installedResourcesFolder() {
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {exe.filePath(QStringLiteral("../share/snedara")),
                                     exe.filePath(QStringLiteral("../resources"))}) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    return {};
}

int copyMissingResources(const QString& installedRoot, const QString& folderName) {
    if (installedRoot.isEmpty())
        return 0;
    const QDir source(QDir(installedRoot).filePath(folderName));
    if (!source.exists())
        return 0;
    const QDir target(dataPath(folderName));
    if (!QDir().mkpath(target.path()))
        return 0;
    int copied = 0;
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString to = target.filePath(name);
        if (QFileInfo::exists(to))
            continue;
        if (QFile::copy(source.filePath(name), to)) {
            // Installed files are read-only; the user's copy must not be.
            QFile::setPermissions(to,
                                  QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
            ++copied;
        }
    }
    return copied;
}

int installExamplePackages() {
    return copyMissingResources(installedResourcesFolder(), QStringLiteral("Примеры"));
}

} // namespace settings
