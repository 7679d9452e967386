#include "dberror.h"

#include "engineerror.h"

#include <sqlite3.h>

namespace db {

Error Error::fromEngine(int engineCode, const QString& description) {
    return Error(errors::EngineBase + engineCode, description);
}

int Error::engineCode() const {
    return number() > errors::EngineBase ? number() - errors::EngineBase : 0;
}

bool Error::isStorageFailure() const {
    switch (engineCode() & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

namespace detail {

namespace {

// Failures of the file itself, told in the program's words.
QString storageText(int primaryCode) {
    switch (primaryCode) {
    case SQLITE_FULL:
        return QStringLiteral("Недостаточно места на диске для записи в файл базы данных.");
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка чтения или записи файла базы данных.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Файл базы данных поврежден.");
    case SQLITE_NOTADB:
        return QStringLiteral("Файл не является файлом базы данных.");
    case SQLITE_READONLY:
        return QStringLiteral("Файл базы данных доступен только для чтения.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Не удалось открыть файл базы данных.");
    case SQLITE_PERM:
        return QStringLiteral("Нет прав на доступ к файлу базы данных.");
    case SQLITE_NOMEM:
        return QStringLiteral("Недостаточно памяти.");
    case SQLITE_NOLFS:
        return QStringLiteral("Файл базы данных слишком велик для этого диска.");
    default:
        return {};
    }
}

} // namespace

Error engineError(sqlite3* h, int rc) {
    const QString msg =
        h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("Нет открытой базы данных");
    const int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT && msg.contains(QLatin1String("size_"))) {
        const QString field = msg.section(QStringLiteral("size_"), 1);
        return Error(
            errors::FieldTooLong,
            QStringLiteral("Поле '%1' слишком мало для принимаемого объема данных.").arg(field));
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return Error(errors::ExclusiveDenied,
                     QStringLiteral("Файл базы данных используется другой программой."));
    const QString storage = storageText(primary);
    return Error::fromEngine(rc, storage.isEmpty() ? msg : storage);
}

} // namespace detail

} // namespace db
