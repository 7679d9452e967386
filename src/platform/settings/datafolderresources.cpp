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

namespace {

bool copyInto(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) || !QFile::copy(from, to))
        return false;
    // Installed files are read-only; the user's copy must not be.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}

} // namespace

bool copyMissingResourceFile(const QString& installedRoot, const QString& fileName) {
    if (installedRoot.isEmpty())
        return false;
    const QString source = QDir(installedRoot).filePath(fileName);
    return QFileInfo(source).isFile() && copyInto(source, dataPath(fileName));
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
    for (const QString& name : source.entryList(QDir::Files))
        if (copyInto(source.filePath(name), target.filePath(name)))
            ++copied;
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copied += copyMissingResources(installedRoot, folderName + u'/' + name);
    return copied;
}

int installExamplePackages() {
    return copyMissingResources(installedResourcesFolder(), QStringLiteral("Примеры"));
}

int installTemplates() {
    return copyMissingResources(installedResourcesFolder(), QStringLiteral("Шаблоны"));
}

int installHelpFiles() {
    const QString root = installedResourcesFolder();
    return copyMissingResources(root, QStringLiteral("Помощник")) +
           (copyMissingResourceFile(root, QStringLiteral("Руководство пользователя.pdf")) ? 1 : 0);
}

} // namespace settings
