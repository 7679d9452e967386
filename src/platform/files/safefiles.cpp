#include "files/safefiles.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// A name directly in a folder: no folder part, never "." or "..".
bool plainName(const QByteArray& name) {
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

bool adoptInto(QFile& file, int fd, QIODevice::OpenMode mode) {
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// Takes O_NONBLOCK off a descriptor opened with it only so that opening could not wait.
int blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The descriptor when it stands on a regular file; otherwise it is closed.
int regularOnly(int fd) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd < 0 ? -1 : blocking(fd);
}

} // namespace

int openRegularForReading(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at first so that a device is never opened at all; checked again on what was
    // opened, in case the name changed in between. O_NONBLOCK keeps a FIFO from waiting.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return regularOnly(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

bool openRegular(QFile& file, const QString& path) {
    return adoptInto(file, openRegularForReading(path), QIODevice::ReadOnly);
}

bool openForAppend(QFile& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    return adoptInto(file, regularOnly(fd), QIODevice::WriteOnly | QIODevice::Append);
}

std::optional<OwnFolder> OwnFolder::open(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return std::nullopt;
    // At most: a link removed, the folder made, and then opened.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return OwnFolder(fd, path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0) {
            if (errno != ENOENT || (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST))
                return std::nullopt;
        } else if (!S_ISLNK(st.st_mode) || ::unlink(name.constData()) != 0) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

OwnFolder::OwnFolder(OwnFolder&& other) noexcept : fd_(other.fd_), path_(other.path_) {
    other.fd_ = -1;
}

OwnFolder::~OwnFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

QStringList OwnFolder::fileNames() const {
    QStringList names;
    // A descriptor of its own, so that listing never moves the folder's.
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!plainName(name))
            continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            folder =
                ::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (!folder)
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

bool OwnFolder::remove(const QString& name) const {
    const QByteArray entry = QFile::encodeName(name);
    return plainName(entry) && ::unlinkat(fd_, entry.constData(), 0) == 0;
}

bool OwnFolder::create(const QString& name, QFile& file) const {
    const QByteArray entry = QFile::encodeName(name);
    if (!plainName(entry) || (::unlinkat(fd_, entry.constData(), 0) != 0 && errno != ENOENT))
        return false;
    const int fd = ::openat(fd_, entry.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return adoptInto(file, fd, QIODevice::WriteOnly);
}

} // namespace files
