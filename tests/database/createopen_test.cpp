// Making a new file, opening it for exclusive use, the version check and the check of the
// creation-list tables.
#include "dbfixture.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/initdatabase.h"

#include <QFile>

namespace {

// Fills a fresh definition for upgrade table `number` and returns its name. The success flag of
// DefineUpgradeTable is ignored, so callers pass only numbers inside the upgrade list.
QString upgradeTableName(int number) {
    database::TableDefinition def;
    database::DefineUpgradeTable(number, def);
    return def.name;
}

// The counts array holds one field count per creation table, 35 in all. Table n reads counts[n -
// 1] because numbering starts at 1; for example, table 3 must have 14 fields.
TEST(SchemaDeclarations, FollowTheListsTheyStandFor) {
    // Field counts of the creation list, keys included, as the file format has them.
    const int counts[] = {2, 2, 14, 5, 9, 6, 5, 2, 5, 4, 2, 5, 9, 3, 4,  5, 9, 4,
                          5, 9, 5,  5, 5, 7, 6, 5, 5, 6, 7, 7, 3, 3, 13, 3, 5};
    database::TableDefinition def;
    for (int n = 1; n <= database::CreationTableCount; ++n) {
        ASSERT_TRUE(database::DefineCreationTable(n, def));
        EXPECT_EQ(static_cast<int>(def.fields.size()), counts[n - 1]) << def.name.toStdString();
        // The first field of each creation table is its counter key.
        EXPECT_EQ(def.fields.front().attributes, db::attributes::Counter);
        for (size_t i = 1; i < def.fields.size(); ++i) {
            const auto& f = def.fields[i];
            const bool text = f.type == db::JetType::Text || f.type == db::JetType::Memo;
            // Every field after the key has attribute value 2 if it is Text or Memo, and 1
            // otherwise.
            EXPECT_EQ(f.attributes, text ? 2 : 1) << f.name.toStdString();
        }
    }
    // Table 33 is INF, the settings table, and it is declared without an index.
    database::DefineCreationTable(33, def);
    EXPECT_EQ(def.name, QStringLiteral("INF"));
    EXPECT_FALSE(def.hasIndex());
    database::DefineCreationTable(35, def);
    EXPECT_EQ(def.indexes.front().fields, QStringLiteral("+IDU"));
    database::DefineCreationTable(13, def);
    // Table 13 has no pname field in any letter case, because the names are compared in lower
    // case.
    for (const auto& f : def.fields)
        EXPECT_NE(f.name.toLower(), QStringLiteral("pname"));

    // Each upgrade table has an upper-case name, a counter key and exactly one index, PrimaryKey,
    // on '+' plus the key name. Only RECEPTUR carries first values.
    for (int n = 1; n <= database::UpgradeTableCount; ++n) {
        ASSERT_TRUE(database::DefineUpgradeTable(n, def));
        EXPECT_EQ(def.name, def.name.toUpper());
        EXPECT_EQ(def.fields.front().attributes, db::attributes::Counter);
        ASSERT_EQ(def.indexes.size(), 1u);
        EXPECT_EQ(def.indexes.front().name, QStringLiteral("PrimaryKey"));
        EXPECT_EQ(def.indexes.front().fields, QLatin1Char('+') + def.fields.front().name);
        EXPECT_EQ(def.firstValues.empty(), def.name != QLatin1String("RECEPTUR"));
    }
    // A number outside a list leaves the last definition in place.
    database::DefineUpgradeTable(20, def);
    EXPECT_FALSE(database::DefineUpgradeTable(0, def));
    EXPECT_FALSE(database::DefineUpgradeTable(39, def));
    EXPECT_FALSE(database::DefineCreationTable(36, def));
    EXPECT_EQ(def.name, QStringLiteral("RECEPTUR"));
    EXPECT_EQ(def.firstValues.at(1).toString(), QStringLiteral("Сборник"));
    EXPECT_EQ(database::AddColumnList().size(), 33u);
}

// makeCurrentFile creates the file and opens it once, so all upgrades have run. openFile then
// keeps a connection for the rest of the test.
TEST_F(DatabaseFileTest, NewFileGetsWholeSchemaFirstRowsAndVersion) {
    makeCurrentFile();
    auto file = openFile();
    db::Database& db = *file;

    // QStringList::contains is case-sensitive here, so each creation table must exist under
    // exactly its declared name.
    const QStringList tables = db::tableNames(db);
    database::TableDefinition def;
    for (int n = 1; n <= database::CreationTableCount; ++n) {
        database::DefineCreationTable(n, def);
        EXPECT_TRUE(tables.contains(def.name)) << def.name.toStdString();
    }
    // Upgrade tables 1 to UpgradeTablesCreated must exist. findTable returns empty text for a
    // missing table, and UCHZHIR must still be missing after the first open.
    for (int n = 1; n <= database::UpgradeTablesCreated; ++n)
        EXPECT_FALSE(db::findTable(db, upgradeTableName(n)).isEmpty()) << n;
    EXPECT_TRUE(db::findTable(db, QStringLiteral("UCHZHIR")).isEmpty());

    // Every declared type is one whose affinity keeps its values: no STRING, which SQLite
    // reads as numeric.
    const QStringList known = {"INTEGER", "SMALLINT", "TINYINT",  "FLOAT",
                               "DOUBLE",  "BOOLEAN",  "DATETIME", "LONGTEXT"};
    // The check runs over every column of every table, including those added by upgrades.
    for (const QString& t : tables)
        for (const db::ColumnInfo& c : db::tableColumns(db, t))
            EXPECT_TRUE(known.contains(c.declaredType) ||
                        c.declaredType.startsWith(QLatin1String("VARCHAR(")))
                << t.toStdString() << "." << c.name.toStdString() << " "
                << c.declaredType.toStdString();

    // The three version columns are joined in order, so the first open stamps version 12.0.4.
    EXPECT_EQ(column(db, "INF", "appMajor") + column(db, "INF", "appMinor") +
                  column(db, "INF", "appRevision"),
              QStringList({"12", "0", "4"}));
    EXPECT_EQ(column(db, "INF", "NewSanpin"), QStringList{"0"});
    EXPECT_EQ(column(db, "INF", "VestSkl"), QStringList{"-1"});

    // NAMETABLE gets 43 rows. The last row has nomTable 43, and the tenth row (index 9) has xpole
    // 13.
    EXPECT_EQ(column(db, "NAMETABLE", "namePole").size(), 43);
    EXPECT_EQ(column(db, "NAMETABLE", "namePole").first(), QStringLiteral("Наименование"));
    EXPECT_EQ(column(db, "NAMETABLE", "namePole").last(), QStringLiteral("Краткое наименование"));
    EXPECT_EQ(column(db, "NAMETABLE", "nomTable").last(), QStringLiteral("43"));
    EXPECT_EQ(column(db, "NAMETABLE", "xpole").at(9), QStringLiteral("13"));
    // The first open creates exactly one storage, with id 1.
    EXPECT_EQ(column(db, "STORAGES", "IDSS") + column(db, "STORAGES", "name"),
              QStringList({"1", "Склад №1"}));
    EXPECT_EQ(column(db, "VALUTA", "namev") + column(db, "VALUTA", "shnamev") +
                  column(db, "VALUTA", "status"),
              QStringList({"Рубли", "руб.", "-1"}));
    EXPECT_EQ(column(db, "RECEPTUR", "ID") + column(db, "RECEPTUR", "namev") +
                  column(db, "RECEPTUR", "namesh"),
              QStringList({"1", "Сборник", "Сборник"}));
    // Reading rowid from these tables yields no values, so they exist but are empty.
    for (const char* empty : {"CARD_VITAMIN", "FNORMS_VIT", "SEZON", "vitamin"})
        EXPECT_TRUE(column(db, empty, "rowid").isEmpty()) << empty;

    // Columns that exist only through their required types.
    for (const char* t : {"DAY_MENU", "RECEIPT", "EXPENCE_DOCUM", "SPISANIE", "ORDERS"})
        EXPECT_EQ(declaredType(db, t, "SUM"), QStringLiteral("DOUBLE")) << t;
    EXPECT_EQ(declaredType(db, "MENUTR", "STOIM"), QStringLiteral("DOUBLE"));
    EXPECT_EQ(declaredType(db, "PLSTOIM", "STOIM"), QStringLiteral("DOUBLE"));
    EXPECT_EQ(declaredType(db, "products", "PNAME"), QStringLiteral("LONGTEXT"));
    // ORGOC is the last column of card_recipes, so it was appended after the declared fields.
    EXPECT_EQ(columnNames(db, "card_recipes").last(), QStringLiteral("ORGOC"));
    EXPECT_EQ(declaredType(db, "card_recipes", "ORGOC"), QStringLiteral("LONGTEXT"));
    // Columns that changed type exist under both names from the first open on.
    EXPECT_EQ(declaredType(db, "order_point", "quantity"), QStringLiteral("FLOAT"));
    // Both the old and the new name carry the new type.
    EXPECT_EQ(declaredType(db, "order_point", "quantity1"), QStringLiteral("FLOAT"));
    EXPECT_EQ(declaredType(db, "card_recipes", "number"), QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(declaredType(db, "card_recipes", "number1"), QStringLiteral("VARCHAR(10)"));

    // The index pass: id columns of tables with only their key, never a key named "id".
    EXPECT_EQ(indexNames(db, "plan_menu"), QStringList({"PrimaryKey", "id_card_recipes", "id_day",
                                                        "id_eating", "id_type_meal"}));
    // indexNames sorts its result, so the expected lists are alphabetical. STORAGES gets an index
    // on IDSS besides its key, while type_meal keeps only PrimaryKey.
    EXPECT_EQ(indexNames(db, "STORAGES"), QStringList({"IDSS", "PrimaryKey"}));
    EXPECT_EQ(indexNames(db, "type_meal"), QStringList({"PrimaryKey"}));
}

// Schema and every row of every table, as text.
QString dump(db::Database& db) {
    QString out;
    // sqlite_master is sorted by type and then name, so two dumps of the same schema compare equal
    // regardless of creation order.
    for (const db::Row& r :
         db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")))
        out += r.at(0).toString() + ' ' + r.at(1).toString() + ' ' + r.at(2).toString() + '\n';
    for (const QString& t : db::tableNames(db))
        for (const db::Row& r : db.query("SELECT * FROM " + db::quoteIdentifier(t))) {
            out += t;
            for (int i = 0; i < r.count(); ++i)
                out += '|' + QString::number(static_cast<int>(r.at(i).type())) + r.at(i).toString();
            out += '\n';
        }
    return out;
}

TEST_F(DatabaseFileTest, OpeningAnUpToDateFileChangesNothing) {
    makeCurrentFile();
    QString before;
    edit([&](db::Database& db) { before = dump(db); });
    // Reads the whole file with the header counters zeroed, so only changes to real content make
    // two reads differ.
    auto bytes = [this] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray b = f.readAll();
        // SQLite's own counters in the header: file change counter, version-valid-for.
        b.replace(24, 4, QByteArray(4, '\0'));
        // By the SQLite file format these 8 bytes are the version-valid-for number and the library
        // version number that follows it.
        b.replace(92, 8, QByteArray(8, '\0'));
        return b;
    };
    const QByteArray bytesBefore = bytes();

    // The file is opened twice, so the second open also runs on a file that the first open left as
    // it found it.
    ASSERT_TRUE(reopen());
    ASSERT_TRUE(reopen());
    EXPECT_TRUE(prompts->texts().isEmpty());
    edit([&](db::Database& db) { EXPECT_EQ(dump(db), before); });
    // Equal bytes show that neither open wrote anything except SQLite's counters.
    EXPECT_EQ(bytes(), bytesBefore);
}

TEST_F(DatabaseFileTest, CreateRefusesExistingFileAndOpenRefusesMissingOne) {
    {
        QFile f(path);
        // The file holds foreign bytes, so creation must refuse it rather than overwrite it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    // The second argument true asks for a new file, as makeOldFile does; false, as in reopen,
    // opens an existing file.
    EXPECT_FALSE(database::CreateOrUpgradeDatabase(path, true));
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
    EXPECT_TRUE(prompts->texts()[0].startsWith(
        QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused file is left byte for byte as it was.
    EXPECT_EQ(f.readAll(), QByteArray("not ours"));

    prompts->clear();
    const QString missing = data.file(QStringLiteral("нет.mdb"));
    EXPECT_FALSE(database::CreateOrUpgradeDatabase(missing, false));
    EXPECT_EQ(prompts->texts(), QStringList(QStringLiteral("Файл базы данных ") + missing +
                                            QStringLiteral(" не найден!")));
    // Opening a missing file reports it and does not create it.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DatabaseFileTest, FileHeldByAnotherConnectionIsRefused) {
    makeCurrentFile();
    // holder keeps a connection open until the end of the test, so reopen meets a file that is in
    // use.
    auto holder = openFile();
    EXPECT_FALSE(reopen());
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
    // The warning names the held file's path.
    EXPECT_EQ(prompts->texts()[0],
              QStringLiteral("Для открытия базы данных: ") + path +
                  QStringLiteral(" требуется монопольный доступ. Закройте все программы, "
                                 "использующие эту базу данных, после чего запустите программу "
                                 "\"Снедара\" заново."));
}

// Replaces a table of the creation list by its declaration changed as given.
void rebuild(db::Database& db, int number,
             const std::function<void(database::TableDefinition&)>& change) {
    // The table is dropped and created again from the changed declaration, so its rows are lost.
    // The cases only use it on new files.
    database::TableDefinition def;
    database::DefineCreationTable(number, def);
    db.execute("DROP TABLE " + db::quoteIdentifier(def.name));
    change(def);
    db.execute(database::CreateTableStatement(def));
}

// Returns a reference, so changes land in def itself. An unknown name throws runtime_error
// carrying that name, which gtest reports as a failure.
database::FieldDefinition& fieldOf(database::TableDefinition& def, const char* name) {
    for (auto& f : def.fields)
        if (f.name == QLatin1String(name))
            return f;
    throw std::runtime_error(name);
}

TEST_F(DatabaseFileTest, CheckRefusesAFileThatDiffersFromTheCreationList) {
    struct Case {
        const char* what;
        std::function<void(db::Database&)> change;
        QString message; // empty: the file passes
    };
    // Each case changes a new file and gives the one message the check must show, or empty text
    // when the file must pass.
    const Case cases[] = {
        {"text size",
         [](db::Database& db) {
             // Table 30 is supplier; its phone field is given text size 40.
             rebuild(db, 30, [](auto& def) { fieldOf(def, "phone").size = 40; });
             db.execute("DROP TABLE type_menu"); // a later table is never looked at
         },
         "Размер поля phone таблицы supplier не соответствует формату. Продолжение работы "
         "невозможно."},
        {"table name in other case",
         [](db::Database& db) {
             // The rename goes through a temporary name, leaving type_meal under an upper-case
             // name. The expected message shows that table names are matched case-sensitively.
             db.execute("ALTER TABLE type_meal RENAME TO tmp_meal");
             db.execute("ALTER TABLE tmp_meal RENAME TO TYPE_MEAL");
         },
         "Обнаружены ошибки в структуре файла базы данных! Отсутствует таблица: type_meal. "
         "Продолжение работы с этим файлом невозможно."},
        {"missing field",
         [](db::Database& db) { db.execute("ALTER TABLE card_recipes DROP COLUMN fe"); },
         "Обнаружены ошибки в структуре файла базы данных! В таблице: card_recipes отсутствует "
         "поле: fe. Продолжение работы с этим файлом невозможно."},
        {"field type",
         [](db::Database& db) {
             // Table 3 is card_recipes; its fat field is replaced by a Double field of the same
             // name.
             rebuild(db, 3, [](auto& def) {
                 fieldOf(def, "fat") = database::field::Double(QStringLiteral("fat"));
             });
         },
         "Тип данных поля fat таблицы card_recipes не соответствует формату. Продолжение работы "
         "невозможно."},
        {"key that is no counter",
         [](db::Database& db) {
             rebuild(db, 35, [](auto& def) {
                 // Table 35 is USERS; its key becomes a plain Long instead of a counter, which the
                 // check reports as wrong field parameters.
                 def.fields[0] = database::field::Long(QStringLiteral("IDU"));
             });
         },
         "Параметры поля IDU таблицы USERS не соответствуют формату. Продолжение работы "
         "невозможно."},
        {"field name in other case and extra columns pass",
         [](db::Database& db) {
             // Table 8 gets its ename field in upper case, and supplier gets a column not in the
             // list. The file still passes, so field names are matched without case and extra
             // columns are allowed.
             rebuild(db, 8, [](auto& def) { fieldOf(def, "ename").name = "ENAME"; });
             db.execute("ALTER TABLE supplier ADD COLUMN extra INTEGER");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file is removed first because creating refuses an existing file. Each case thus
        // starts from a new file, and changes do not add up.
        QFile::remove(path);
        makeOldFile();
        edit(c.change);
        // reopen succeeds exactly when no message is expected.
        EXPECT_EQ(reopen(), c.message.isEmpty());
        EXPECT_EQ(prompts->texts(), c.message.isEmpty() ? QStringList() : QStringList(c.message));
        // STORAGES is made by the upgrade (see the version test), so its absence shows the check
        // stopped the open before any upgrade step.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
            // Nothing of the upgrade has run.
            edit([](db::Database& db) { EXPECT_TRUE(db::findTable(db, "STORAGES").isEmpty()); });
        }
        prompts->clear();
    }
}

TEST_F(DatabaseFileTest, VersionCheckAndStamp) {
    struct Case {
        db::Value major, minor, revision;
        bool newer;
    };
    // A version is newer when any part is above 12.0.4, compared from the major number down. An
    // equal, older or all-null version is not newer; for example, 11.9.999 is below 12 and so
    // counts as older.
    const Case cases[] = {
        {13, 0, 0, true},    {12, 1, 0, true},  {12, 0, 5, true},
        {11, 9, 999, false}, {12, 0, 4, false}, {{}, {}, {}, false},
    };
    const QString newerText = QStringLiteral("Версия базы данных новее, чем версия программы. "
                                             "Для работы с этой базой рекомендуется обновить "
                                             "программу.");
    makeCurrentFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major.toString().toStdString() + "." + c.minor.toString().toStdString() +
                     "." + c.revision.toString().toStdString());
        edit([&](db::Database& db) {
            db.execute("UPDATE INF SET appMajor = ?, appMinor = ?, appRevision = ?",
                       {c.major, c.minor, c.revision});
            db.execute("DROP TABLE STORAGES");
        });
        // A newer file still opens; it only adds an Information message.
        ASSERT_TRUE(reopen());
        EXPECT_EQ(prompts->texts(), c.newer ? QStringList(newerText) : QStringList());
        if (c.newer) {
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Information);
        }
        edit([&](db::Database& db) {
            // The upgrade ran all the same; only the stamp is left alone for a newer file.
            EXPECT_FALSE(db::findTable(db, "STORAGES").isEmpty());
            const QStringList version = column(db, "INF", "appMajor") +
                                        column(db, "INF", "appMinor") +
                                        column(db, "INF", "appRevision");
            // A newer file keeps its own stamp. Every other file, including one with nulls, is
            // stamped 12.0.4 again.
            EXPECT_EQ(version, c.newer ? QStringList({c.major.toString(), c.minor.toString(),
                                                      c.revision.toString()})
                                       : QStringList({"12", "0", "4"}));
        });
        prompts->clear();
    }

    // Without a settings row there is nothing to compare and nothing to stamp.
    edit([](db::Database& db) { db.execute("DELETE FROM INF"); });
    // With no settings row the open passes silently.
    EXPECT_TRUE(reopen());
    EXPECT_TRUE(prompts->texts().isEmpty());
    // No settings row is added either, so INF stays empty.
    edit([](db::Database& db) { EXPECT_TRUE(column(db, "INF", "IDLU").isEmpty()); });
}

TEST_F(DatabaseFileTest, InitDatabaseMakesTheInstallationFileAndKeepsItOpen) {
    // The example package must be in place before the first fill of the new file.
    installExamplePackage();
    const QString saved = core::globals().DatabasePath;
    // InitDatabase works on the path in the globals, so it points at the test file here and is
    // restored at the end.
    core::globals().DatabasePath = path;
    QString empty;
    bool flag = false;
    // InitDatabase is called with an empty string and false.
    EXPECT_TRUE(database::InitDatabase(empty, flag));
    EXPECT_TRUE(prompts->texts().isEmpty());
    // After success the file stays open as the current database.
    ASSERT_NE(core::CurrentDatabase(), nullptr);
    EXPECT_EQ(core::CurrentDatabase()->path(), path);
    // CountRows queries the current database, which received the 43 NAMETABLE rows.
    EXPECT_EQ(core::CountRows("SELECT * FROM NAMETABLE"), 43);
    // Held for exclusive use: nobody else opens it meanwhile.
    EXPECT_THROW(db::Database::open(path), db::Error);
    // The file is closed before the path is restored, so the next test does not find it held.
    core::CloseDatabase();
    core::globals().DatabasePath = saved;
}

} // namespace
