/*
 * Makes a new database file under the name "<path>.new" and only then renames it onto path.
 * removeLeftover first clears a temporary file and journal left by an earlier start, unless
 * another copy holds that file; a denied exclusive open shows this. Then come the two
 * CreateOrUpgradeDatabase calls and the optional fill. moveIntoPlace renames the file, syncs the
 * folder and drops the stale journal. Any failure removes the temporary file and its journal, so
 * nothing half-made stays behind.
 */
#include "newdatabasefile.h"

#include "createorupgrade.h"

#include "db/database.h"
#include "prompt/prompt.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace database {

namespace {

// SQLite's rollback journal sits next to the database under the same name with "-journal"
// appended.
QString journalOf(const QString& file) {
    return file + QStringLiteral("-journal");
}

void removeWithJournal(const QString& file) {
    QFile::remove(file);
    QFile::remove(journalOf(file));
}

// What a start killed while making the file left behind goes, unless another copy of the
// program is making the file right now.
bool removeLeftover(const QString& path, const QString& temporary) {
    // Neither the temporary file nor its journal exists, so there is nothing to clear.
    if (!QFileInfo::exists(temporary) && !QFileInfo::exists(journalOf(temporary)))
        return true;
    try {
        // The open serves only as a probe and the handle is dropped at once; errors other than a
        // denied exclusive open are ignored and the leftover is removed anyway.
        db::Database::open(temporary).reset();
    } catch (const db::Error& e) {
        if (e.number() == db::errors::ExclusiveDenied) {
            prompt::warning(ExclusiveAccessMessage(path));
            return false;
        }
    }
    removeWithJournal(temporary);
    return true;
}

// The rename is recorded in the folder itself before the file counts as made.
void syncFolder(const QString& file) {
    const QByteArray folder = QFileInfo(file).absolutePath().toLocal8Bit();
    // A folder that cannot be opened is skipped without a message; the rename has already
    // succeeded by then.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool moveIntoPlace(const QString& temporary, const QString& path) {
    std::error_code error;
    // rename replaces a file already at path; the error_code form reports failure instead of
    // throwing.
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error) {
        prompt::critical(
            QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ") +
            QString::number(error.value()) + QStringLiteral(" Не удалось переименовать файл ") +
            temporary + QStringLiteral(" в ") + path + QLatin1Char('.'));
        return false;
    }
    syncFolder(path);
    // The journal still carries the temporary name, so after the rename it no longer belongs to
    // any file.
    QFile::remove(journalOf(temporary));
    return true;
}

} // namespace

QString TemporaryDatabasePath(const QString& path) {
    return path + QStringLiteral(".new");
}

bool MakeNewDatabaseFile(const QString& path, const FirstFill& fill) {
    const QString temporary = TemporaryDatabasePath(path);
    if (!removeLeftover(path, temporary))
        return false;
    // The && chain runs the fill only after both calls succeed; an empty FirstFill counts as
    // success.
    const bool made = CreateOrUpgradeDatabase(temporary, true) &&
                      CreateOrUpgradeDatabase(temporary, false) && (!fill || fill(temporary));
    if (made && moveIntoPlace(temporary, path))
        return true;
    removeWithJournal(temporary);
    return false;
}

} // namespace database
