// The database file at start: a file that cannot be written refused, a new file made under a
// temporary name and renamed into place when complete, what a killed start left behind
// cleared, and failures of the disk never passed over by the upgrade.
#include "dbfixture.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/initdatabase.h"
#include "database/newdatabasefile.h"
#include "database/upgradesteps.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {

class StartFileTest : public DatabaseFileTest {
protected:
    void SetUp() override {
        installExamplePackage();
        saved = core::globals().DatabasePath;
        core::globals().DatabasePath = path;
    }
    void TearDown() override {
        core::CloseDatabase();
        core::globals().DatabasePath = saved;
    }
    bool init() {
        QString empty;
        bool flag = false;
        return database::InitDatabase(empty, flag);
    }
    // The start went well: the file is complete, open, and nothing else lies beside it.
    void expectGoodStart() {
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
        ASSERT_NE(core::CurrentDatabase(), nullptr);
        EXPECT_EQ(core::CountRows("SELECT * FROM NAMETABLE"), 43);
        EXPECT_EQ(QDir(data.path()).entryList({"base.mdb*"}, QDir::Files), QStringList{"base.mdb"});
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString saved;
    const QString temporary = database::TemporaryDatabasePath(path);
};

TEST_F(StartFileTest, FileOrFolderThatCannotBeWrittenIsRefusedWithItsName) {
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QString folder = QDir::toNativeSeparators(data.path());
    const QString restart = QStringLiteral(", после чего запустите программу \"Снедара\" заново.");
    struct Case {
        const char* what;
        QString file;
        std::function<void()> arrange, restore;
        QString message;
    };
    const QString elsewhere = data.file("elsewhere.txt");
    const Case cases[] = {
        {"read-only file", path, [&] { QFile::setPermissions(path, readOnly); },
         [&] { QFile::setPermissions(path, readOnly | QFileDevice::WriteOwner); },
         "Файл базы данных " + path + " доступен только для чтения. Разрешите запись в этот файл" +
             restart},
        {"read-only folder", path, [&] { QFile::setPermissions(data.path(), readOnly | exe); },
         [&] { QFile::setPermissions(data.path(), readOnly | exe | QFileDevice::WriteOwner); },
         "Папка базы данных " + folder +
             " доступна только для чтения. Разрешите запись в эту папку" + restart},
        {"missing folder", data.file("Нет такой/base.mdb"), [] {}, [] {},
         "Папка базы данных " + QDir::toNativeSeparators(data.file("Нет такой")) +
             " не найдена. Проверьте путь к файлу базы данных" + restart},
        // The engine would open a FIFO standing for its journal and wait on it for ever.
        {"FIFO as the journal", path,
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path + "-journal").constData(), 0600), 0); },
         [&] { QFile::remove(path + "-journal"); },
         "Файл " + path +
             "-journal рядом с файлом базы данных не является обычным файлом. "
             "Удалите или переименуйте его" +
             restart},
        {"folder as the write-ahead log", path, [&] { QDir().mkdir(path + "-wal"); },
         [&] { QDir().rmdir(path + "-wal"); },
         "Файл " + path +
             "-wal рядом с файлом базы данных не является обычным файлом. "
             "Удалите или переименуйте его" +
             restart},
        // The engine would follow a link and write its journal wherever it leads, or, led
        // nowhere, fail every write after a start that seemed good.
        {"link to a file as the journal", path,
         [&] { ASSERT_TRUE(QFile::link(elsewhere, path + "-journal")); },
         [&] { QFile::remove(path + "-journal"); },
         "Файл " + path +
             "-journal рядом с файлом базы данных не является обычным файлом. "
             "Удалите или переименуйте его" +
             restart},
        {"link leading nowhere as the write-ahead log", path,
         [&] { ASSERT_TRUE(QFile::link(data.file("нет такого"), path + "-wal")); },
         [&] { QFile::remove(path + "-wal"); },
         "Файл " + path +
             "-wal рядом с файлом базы данных не является обычным файлом. "
             "Удалите или переименуйте его" +
             restart},
    };
    makeCurrentFile();
    write(elsewhere, "чужой файл");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::globals().DatabasePath = c.file;
        c.arrange();
        EXPECT_FALSE(init());
        c.restore();
        ASSERT_EQ(prompts->messages().size(), 1u);
        EXPECT_EQ(prompts->texts()[0], c.message);
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
        EXPECT_EQ(core::CurrentDatabase(), nullptr);
        // Nothing was written, here or where a link leads.
        EXPECT_EQ(QDir(data.path()).entryList({"base.mdb*"}, QDir::Files | QDir::System),
                  QStringList{"base.mdb"});
        QFile other(elsewhere);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(other.readAll()), QStringLiteral("чужой файл"));
        prompts->clear();
    }
    // Writable again, the same file opens as it was.
    core::globals().DatabasePath = path;
    EXPECT_TRUE(init());
    EXPECT_TRUE(prompts->texts().isEmpty());
}

TEST_F(StartFileTest, WhatAKilledStartLeftBehindGivesWayToAGoodStart) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"half-made temporary file with its journal",
         [&] {
             ASSERT_TRUE(database::CreateOrUpgradeDatabase(temporary, true));
             write(temporary + "-journal", QByteArray(512, '\x01'));
         }},
        {"temporary file cut short", [&] { write(temporary, QByteArray(4096, '\0')); }},
        {"journal alone", [&] { write(temporary + "-journal", "partial"); }},
        {"zero-length file under the real name", [&] { write(path, {}); }},
        {"database without a table under the real name",
         [&] {
             auto file = db::Database::open(path, db::OpenMode::CreateNew);
             file->execute("CREATE TABLE type_meal (id INTEGER)");
             file->execute("DROP TABLE type_meal");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::CloseDatabase();
        for (const QString& f : QDir(data.path()).entryList({"base.mdb*"}, QDir::Files))
            QFile::remove(data.file(f));
        c.arrange();
        prompts->clear();
        EXPECT_TRUE(init());
        expectGoodStart();
    }
}

// A journal a killed program left beside the file (a regular file) is no refusal: the open
// rolls the file back to what it was before the write that was cut short.
TEST_F(StartFileTest, AHotJournalIsRolledBackAtStart) {
    makeCurrentFile();
    edit([](db::Database& db) { db.execute("INSERT INTO type_meal (tname) VALUES ('Супы')"); });
    const QString copy = data.file("copy.mdb");
    {
        // A write under way, its pages spilled into the file, copied as a kill would leave it.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA cache_size=1; BEGIN; UPDATE type_meal SET tname='Каши';"
                               "CREATE TABLE filler (x); INSERT INTO filler WITH RECURSIVE "
                               "n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                               "SELECT randomblob(500) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_TRUE(QFile::copy(path, copy));
        ASSERT_TRUE(QFile::copy(path + "-journal", copy + "-journal"));
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    core::globals().DatabasePath = copy;
    prompts->clear();
    EXPECT_TRUE(init());
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    ASSERT_NE(core::CurrentDatabase(), nullptr);
    EXPECT_EQ(core::CurrentDatabase()->scalar("SELECT tname FROM type_meal"), db::Value("Супы"));
    EXPECT_FALSE(QFile::exists(copy + "-journal"));
}

TEST_F(StartFileTest, NewFileTakesItsNameOnlyWhenCompleteAndFilled) {
    // The fill sees the whole schema under the temporary name; the real name is not there yet.
    QString filled;
    const auto fill = [&](const QString& file) {
        filled = file;
        EXPECT_FALSE(QFile::exists(path));
        auto db = db::Database::open(file);
        EXPECT_FALSE(db::findTable(*db, "STORAGES").isEmpty());
        db->execute("INSERT INTO type_meal (tname) VALUES ('Супы')");
        return true;
    };
    ASSERT_TRUE(database::MakeNewDatabaseFile(path, fill));
    EXPECT_EQ(filled, temporary);
    EXPECT_FALSE(QFile::exists(temporary));
    edit([](db::Database& db) {
        EXPECT_EQ(db.scalar("SELECT tname FROM type_meal"), db::Value("Супы"));
    });

    // A fill that fails leaves nothing behind under either name.
    QFile::remove(path);
    EXPECT_FALSE(database::MakeNewDatabaseFile(path, [](const QString&) { return false; }));
    EXPECT_EQ(QDir(data.path()).entryList({"base.mdb*"}, QDir::Files), QStringList());

    // Another copy of the program making the file right now is not disturbed.
    {
        ASSERT_TRUE(database::CreateOrUpgradeDatabase(temporary, true));
        auto other = db::Database::open(temporary);
        EXPECT_FALSE(database::MakeNewDatabaseFile(path));
        EXPECT_EQ(prompts->texts(), QStringList(database::ExclusiveAccessMessage(path)));
        EXPECT_TRUE(QFile::exists(temporary));
    }
}

TEST_F(DatabaseFileTest, FullDiskIsNeverPassedOverByAnUpgradeStep) {
    struct Case {
        int engineCode;
        bool passedOver;
    };
    const Case cases[] = {
        {SQLITE_FULL, false},     {SQLITE_IOERR_WRITE, false}, {SQLITE_CORRUPT, false},
        {SQLITE_READONLY, false}, {SQLITE_CONSTRAINT, true},   {SQLITE_ERROR, true},
    };
    makeCurrentFile();
    auto file = openFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engineCode);
        const auto step = [&] { throw db::Error::fromEngine(c.engineCode, "сбой"); };
        if (c.passedOver)
            EXPECT_FALSE(database::detail::Attempt(*file, step));
        else
            EXPECT_THROW(database::detail::Attempt(*file, step), db::Error);
        EXPECT_FALSE(file->inTransaction());
    }
    file.reset();

    // The engine's own full disk, met inside the nested steps of the index pass.
    edit([](db::Database& db) {
        for (const char* column : {"id_day", "id_eating", "id_type_meal", "id_card_recipes"})
            db.execute(QStringLiteral("DROP INDEX plan_menu_") + column);
        db.executeScript("VACUUM"); // no free page left to take
    });
    auto full = openFile();
    full->executeScript(QStringLiteral("PRAGMA max_page_count = %1")
                            .arg(full->scalar("PRAGMA page_count").toInt()));
    try {
        database::detail::IndexIdColumns(*full);
        FAIL() << "a full disk must end the step";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.engineCode() & 0xff, SQLITE_FULL);
    }
}

} // namespace
