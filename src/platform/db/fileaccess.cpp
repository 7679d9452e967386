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

FileAccess fileAccess(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return FileAccess::FolderMissing;
    if (file.exists() && !writable(file))
        return FileAccess::FileReadOnly;
    if (!writable(folder))
        return FileAccess::FolderReadOnly;
    return file.exists() ? FileAccess::Writable : FileAccess::Missing;
}

} // namespace db
