/*
 * Opens a database file at program start, either making a new one from the creation list or
 * checking and upgrading an existing one. openAndUpgrade runs a fixed sequence: version check,
 * comparison of each creation-list table with its declaration, the upgrade steps, the batch_left
 * table, the version stamp and the engine's statistics. Schema faults go through refuse, which
 * shows a message and throws OpenAborted to leave the sequence. A db::Error marked as a storage
 * failure is passed up to one handler that reports it as a disk or file fault, and other errors
 * during checking become one generic message.
 */
#include "createorupgrade.h"

#include "batchleft.h"
#include "schema.h"
#include "upgradesteps.h"

#include "core/globals.h"
#include "core/version.h"
#include "db/database.h"
#include "db/fileaccess.h"
#include "db/schemainfo.h"
#include "db/transaction.h"
#include "prompt/prompt.h"
#include "vb/vb.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace database {

// Builds the text from the path and the program's title in quotes. openAndUpgrade shows it when
// the file exists but will not open and RefuseUnusableFile finds nothing else wrong.
QString ExclusiveAccessMessage(const QString& path) {
    return QStringLiteral("Для открытия базы данных: ") + path +
           QStringLiteral(" требуется монопольный доступ. Закройте все программы, использующие "
                          "эту базу данных, после чего запустите программу ") +
           QLatin1Char('"') + core::ApplicationTitle() + QLatin1Char('"') +
           QStringLiteral(" заново.");
}

// restart is the shared ending of every message. Only four access states refuse the file. Missing
// and Writable answer false: a missing file is left to the caller, and a writable one that fails
// to open gets the exclusive-access warning.
bool RefuseUnusableFile(const QString& path) {
    const QString folder = db::folderOf(path);
    const QString restart = QStringLiteral(", после чего запустите программу ") + QLatin1Char('"') +
                            core::ApplicationTitle() + QLatin1Char('"') +
                            QStringLiteral(" заново.");
    switch (db::fileAccess(path)) {
    case db::FileAccess::FolderMissing:
        prompt::critical(QStringLiteral("Папка базы данных ") + folder +
                         QStringLiteral(" не найдена. Проверьте путь к файлу базы данных") +
                         restart);
        return true;
    case db::FileAccess::FolderReadOnly:
        prompt::critical(QStringLiteral("Папка базы данных ") + folder +
                         QStringLiteral(" доступна только для чтения. Разрешите запись в эту "
                                        "папку") +
                         restart);
        return true;
    case db::FileAccess::FileReadOnly:
        prompt::critical(QStringLiteral("Файл базы данных ") + path +
                         QStringLiteral(" доступен только для чтения. Разрешите запись в этот "
                                        "файл") +
                         restart);
        return true;
    case db::FileAccess::CompanionNotRegular:
        prompt::critical(QStringLiteral("Файл ") + db::irregularCompanion(path) +
                         QStringLiteral(" рядом с файлом базы данных не является обычным файлом. "
                                        "Удалите или переименуйте его") +
                         restart);
        return true;
    case db::FileAccess::Missing:
    case db::FileAccess::Writable:
        break;
    }
    return false;
}

namespace {

using detail::OpenAborted;

// Never returns. The exception unwinds checkTable and checkCreationTables up to openAndUpgrade,
// which answers false without a second message.
[[noreturn]] void refuse(const QString& text) {
    prompt::critical(text);
    throw OpenAborted{};
}

// Makes the file with the tables of the creation list and its one empty settings row. A
// file that could not be completed is removed again: left behind, it would fail every
// later start as a damaged file.
bool createFile(const QString& path) {
    // Taken before opening, so a failure removes only a file this call made, never one that was
    // already at the path.
    const bool existed = QFileInfo::exists(path);
    std::unique_ptr<db::Database> file;
    try {
        file = db::Database::open(path, db::OpenMode::CreateNew);
        // t lives inside the try, so it goes out of scope before the catch runs and before the
        // file is released there.
        db::Transaction t(*file);
        TableDefinition def;
        // One def is reused for every table; DefineCreationTable carries its firstValues over each
        // time.
        for (int number = 1; number <= CreationTableCount; ++number) {
            DefineCreationTable(number, def);
            file->execute(CreateTableStatement(def));
            for (const QString& sql : IndexStatements(def))
                file->execute(sql);
        }
        // Inserts one row with no values given, which is the settings row that checkVersion reads
        // first by rowid.
        file->insert(QStringLiteral("INF"), {});
        t.commit();
        return true;
    } catch (const db::Error& e) {
        prompt::critical(
            QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ") +
            QString::number(e.number()) + QLatin1Char(' ') + e.description());
        // The database handle is released before QFile::remove is tried on the path.
        file.reset();
        if (!existed)
            QFile::remove(path);
        return false;
    }
}

// The version recorded in the file against the program's. Answers whether the file was
// last stamped by a newer program; a file whose version cannot be read counts as equal.
bool checkVersion(db::Database& db) {
    try {
        // Only the first row by rowid is read. When INF has no row the answer is false, as for an
        // equal version.
        const auto row = db.queryFirst(QStringLiteral(
            "SELECT appMajor, appMinor, appRevision FROM INF ORDER BY rowid LIMIT 1"));
        if (!row)
            return false;
        // Each part is read through its text with a leading "0", so a null or empty field becomes
        // the text "0" rather than an empty one.
        auto part = [&](int i) { return vb::Val(QStringLiteral("0") + row->at(i).toString()); };
        // Example: version 2.5.13 gives 2*1000000 + 5*1000 + 13 = 2005013. The comparison keeps
        // the right order only while minor and revision stay below 1000.
        const double recorded = part(0) * 1000000.0 + part(1) * 1000.0 + part(2);
        const int program =
            core::VersionMajor * 1000000 + core::VersionMinor * 1000 + core::VersionRevision;
        if (recorded <= program)
            return false;
    } catch (const db::Error& e) {
        // A storage failure goes up to openAndUpgrade's handler; any other error reads as an equal
        // version.
        if (e.isStorageFailure())
            throw;
        return false;
    }
    prompt::information(QStringLiteral("Версия базы данных новее, чем версия программы. Для "
                                       "работы с этой базой рекомендуется обновить программу."));
    return true;
}

// Example: {"id","name"} gives "+id;+name", and an empty list gives an empty text.
QString indexFieldsText(const QStringList& fields) {
    QStringList parts;
    for (const QString& f : fields)
        parts << QLatin1Char('+') + f;
    return parts.join(QLatin1Char(';'));
}

// Compares one table of the creation list with its declaration; the first difference
// refuses the file.
void checkTable(db::Database& db, const QStringList& tables, const TableDefinition& def) {
    const QString& t = def.name;
    // The table's name must match exactly; fields and indexes are matched ignoring case.
    if (!tables.contains(t))
        refuse(detail::MissingTableText(t));
    // Columns are found by name ignoring case, but type, size and attributes must equal the
    // declaration exactly. Columns the file has beyond the declaration are not looked at.
    const std::vector<db::ColumnInfo> columns = db::tableColumns(db, t);
    for (const FieldDefinition& f : def.fields) {
        const db::ColumnInfo* found = nullptr;
        for (const db::ColumnInfo& c : columns)
            if (c.name.compare(f.name, Qt::CaseInsensitive) == 0) {
                found = &c;
                break;
            }
        if (!found)
            refuse(QStringLiteral("Обнаружены ошибки в структуре файла базы данных! В таблице: ") +
                   t + QStringLiteral(" отсутствует поле: ") + f.name +
                   QStringLiteral(". Продолжение работы с этим файлом невозможно."));
        if (found->type != f.type)
            refuse(QStringLiteral("Тип данных поля ") + f.name + QStringLiteral(" таблицы ") + t +
                   QStringLiteral(" не соответствует формату. Продолжение работы невозможно."));
        if (found->size != f.size)
            refuse(QStringLiteral("Размер поля ") + f.name + QStringLiteral(" таблицы ") + t +
                   QStringLiteral(" не соответствует формату. Продолжение работы невозможно."));
        if (found->attributes != f.attributes)
            refuse(QStringLiteral("Параметры поля ") + f.name + QStringLiteral(" таблицы ") + t +
                   QStringLiteral(" не соответствуют формату. Продолжение работы невозможно."));
    }
    if (!def.hasIndex())
        return;
    const std::vector<db::IndexInfo> indexes = db::tableIndexes(db, t);
    for (const IndexDefinition& idx : def.indexes) {
        // An index whose name trims to empty, like INF's single " ", is not looked for.
        if (idx.name.trimmed().isEmpty())
            continue;
        const db::IndexInfo* found = nullptr;
        for (const db::IndexInfo& i : indexes)
            if (i.name.compare(idx.name, Qt::CaseInsensitive) == 0) {
                found = &i;
                break;
            }
        if (!found)
            refuse(QStringLiteral("Обнаружены ошибки в структуре файла базы данных! В таблице: ") +
                   t + QStringLiteral(" отсутствует индекс: ") + idx.name +
                   QStringLiteral(". Продолжение работы с этим файлом невозможно."));
        // The file's index fields are written in the declared form, so the index must list the
        // same fields in the same order; only case may differ.
        if (indexFieldsText(found->fields).compare(idx.fields.trimmed(), Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("Параметры индекса ") + idx.name + QStringLiteral(" таблицы ") +
                   t + QStringLiteral(" не соответствует формату. Продолжение работы невозможно."));
    }
}

// The message for an error during checking that is neither a schema difference nor a storage
// failure.
const QString unexpectedCheckFailure =
    QStringLiteral("Возникли непредвиденные ошибки при проверке файла базы данных на "
                   "соответствие формату. Продолжение работы с этим файлом невозможно.");

void checkCreationTables(db::Database& db) {
    try {
        // Table names are read once for all tables. OpenAborted from checkTable is not a
        // db::Error, so it passes through the catch below.
        const QStringList tables = db::tableNames(db);
        TableDefinition def;
        for (int number = 1; number <= CreationTableCount; ++number) {
            DefineCreationTable(number, def);
            checkTable(db, tables, def);
        }
    } catch (const db::Error& e) {
        if (e.isStorageFailure())
            throw;
        refuse(unexpectedCheckFailure);
    }
}

bool openAndUpgrade(const QString& path) {
    // QFileInfo::isFile also answers false when a folder stands at the path.
    if (!QFileInfo(path).isFile()) {
        prompt::critical(QStringLiteral("Файл базы данных ") + path +
                         QStringLiteral(" не найден!"));
        return false;
    }
    std::unique_ptr<db::Database> file;
    try {
        file = db::Database::open(path, db::OpenMode::OpenExisting);
    } catch (const db::Error&) {
        // A failed open is first explained by the access check; only when that finds nothing is
        // the file taken to be held by another program.
        if (!RefuseUnusableFile(path))
            prompt::warning(ExclusiveAccessMessage(path));
        return false;
    }
    try {
        // Read before any step writes, so the answer reflects the version the file had when
        // opened; StampVersion takes it later.
        const bool databaseIsNewer = checkVersion(*file);
        // A difference stops the sequence here, before any upgrade step changes the file.
        checkCreationTables(*file);
        detail::CreateMissingTables(*file);
        detail::AddMissingColumns(*file);
        detail::FixPlanMenuEnergyShares(*file);
        detail::EnsureColumnTypes(*file);
        detail::IndexIdColumns(*file);
        detail::CreateAddedIndexes(*file);
        // Without it the stock is reckoned from every batch, only slower.
        detail::Attempt(*file, [&] { KeepBatchRemainders(*file); });
        // A file just upgraded, one that never had them, or one that has outgrown them gets
        // the engine's statistics anew.
        if (detail::StampVersion(*file, databaseIsNewer) || db::StatisticsOutdated(*file)) {
            // Reached when StampVersion answers true, or else when StatisticsOutdated does; the ||
            // skips the second test once the first is true.
            try {
                db::RefreshStatistics(*file);
            } catch (const db::Error& e) {
                if (e.isStorageFailure())
                    throw;
                // Without statistics the file is read all the same, only slower.
            }
        }
        return true;
    } catch (const OpenAborted&) {
        // refuse has already shown the reason.
        return false;
    } catch (const db::Error& e) {
        // A full disk or a failing file is told as such, never taken for a schema fault.
        if (e.isStorageFailure())
            prompt::critical(QStringLiteral("Не удалось прочитать или записать файл базы данных ") +
                             path + QStringLiteral(". Ошибка: ") + QString::number(e.number()) +
                             QLatin1Char(' ') + e.description() +
                             QStringLiteral(" Продолжение работы с этим файлом невозможно."));
        else
            prompt::critical(unexpectedCheckFailure);
        return false;
    }
}

} // namespace

// Only createFile opens with CreateNew, and openAndUpgrade requires an existing file first.
bool CreateOrUpgradeDatabase(const QString& path, bool create) {
    return create ? createFile(path) : openAndUpgrade(path);
}

} // namespace database
