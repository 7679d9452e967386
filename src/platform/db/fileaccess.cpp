#include "fileaccess.h"

#include <QDir>
#include <QFileInfo>

namespace db {

namespace {

bool writable(const QFileInfo& info) {
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

} // namespace

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString irregularCompanion(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        const QFileInfo info(companion);
        if (info.exists() && !info.isFile())
            return companion;
    }
    return QString();
}

FileAccess fileAccess(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return FileAccess::FolderMissing;
    if (!irregularCompanion(path).isEmpty())
        return FileAccess::CompanionNotRegular;
    if (file.exists() && !writable(file))
        return FileAccess::FileReadOnly;
    if (!writable(folder))
        return FileAccess::FolderReadOnly;
    return file.exists() ? FileAccess::Writable : FileAccess::Missing;
}

} // namespace db
