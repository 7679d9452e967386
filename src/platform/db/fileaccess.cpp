#include "fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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
        // Looked at without following a link: the engine would follow it and write the
        // journal wherever it leads, or fail every write once it leads nowhere.
        const QString companion = path + QLatin1String(suffix);
        struct stat status {};
        if (::lstat(QFile::encodeName(companion).constData(), &status) == 0 &&
            !S_ISREG(status.st_mode))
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
