#include "db/database.h"
#include "db/jettypes.h"
#include "db/overwriterows.h"
#include "db/schemainfo.h"
#include "db/sqlfunctions.h"
#include "db/sqltokens.h"
#include "db/transaction.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <ctime>
#include <tuple>

using db::Database;
using db::JetType;
using db::Value;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = QDir(dir.path()).filePath(QStringLiteral("test.mdb"));
        database = Database::open(path, db::OpenMode::CreateNew);
        database->execute(
            QStringLiteral("CREATE TABLE products (") +
            db::columnDefinition(QStringLiteral("id"), JetType::Long, 4, db::attributes::Counter) +
            QStringLiteral(", ") +
            db::columnDefinition(QStringLiteral("pname"), JetType::Text, 10, 2) +
            QStringLiteral(", ") +
            db::columnDefinition(QStringLiteral("koef"), JetType::Double, 8, 1) +
            QStringLiteral(", ") +
            db::columnDefinition(QStringLiteral("iscard"), JetType::Boolean, 1, 1) +
            QStringLiteral(", ") +
            db::columnDefinition(QStringLiteral("made"), JetType::Date, 8, 1) +
            QStringLiteral(")"));
        database->execute(QStringLiteral("CREATE INDEX ") +
                          db::indexSqlName(QStringLiteral("products"), QStringLiteral("pname")) +
                          QStringLiteral(" ON products (pname)"));
    }

    std::int64_t addProduct(const Value& name, const Value& koef = Value()) {
        return database->insert(QStringLiteral("products"),
                                {{QStringLiteral("pname"), name}, {QStringLiteral("koef"), koef}});
    }

    QStringList column(const QString& sql) {
        QStringList out;
        for (const db::Row& r : database->query(sql))
            out << r.at(0).toString();
        return out;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> database;
};

TEST_F(DatabaseTest, FileHeldByAnotherConnectionIsRefusedAtOnce) {
    try {
        Database::open(path);
        FAIL() << "a second open must be refused";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::errors::ExclusiveDenied);
    }
    database.reset();
    EXPECT_NO_THROW(Database::open(path));
}

TEST_F(DatabaseTest, MissingOrForeignFilesAreRefused) {
    EXPECT_THROW(Database::open(QDir(dir.path()).filePath(QStringLiteral("none.mdb"))), db::Error);
    const QString foreign = QDir(dir.path()).filePath(QStringLiteral("foreign.mdb"));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(Database::open(foreign), db::Error);
}

TEST(DatabaseFile, FilesThatCannotBeWrittenAreRefusedInRussian) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("папка"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("base.mdb"));
    Database::open(file, db::OpenMode::CreateNew).reset();
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto folderReadOnly =
        readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto folderWritable = folderReadOnly | QFileDevice::WriteOwner;

    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString path;
        db::OpenMode mode;
        QString description;
    };
    const Case cases[] = {
        {"read-only file", [&] { QFile::setPermissions(file, readOnly); }, file,
         db::OpenMode::OpenExisting,
         QStringLiteral("Файл ") + file + QStringLiteral(" доступен только для чтения.")},
        {"read-only folder",
         [&] {
             QFile::setPermissions(file, readOnly | QFileDevice::WriteOwner);
             QFile::setPermissions(folder, folderReadOnly);
         },
         file, db::OpenMode::OpenExisting,
         QStringLiteral("Папка ") + QDir::toNativeSeparators(folder) +
             QStringLiteral(" доступна только для чтения.")},
        {"new file in a read-only folder", [] {}, QDir(folder).filePath(QStringLiteral("new.mdb")),
         db::OpenMode::CreateNew,
         QStringLiteral("Папка ") + QDir::toNativeSeparators(folder) +
             QStringLiteral(" доступна только для чтения.")},
        {"missing folder", [&] { QFile::setPermissions(folder, folderWritable); },
         QDir(folder).filePath(QStringLiteral("нет/new.mdb")), db::OpenMode::CreateNew,
         QStringLiteral("Папка ") + QDir::toNativeSeparators(folder + QStringLiteral("/нет")) +
             QStringLiteral(" не найдена.")},
        // Opened by the engine, a FIFO beside the file would hold the open for ever.
        {"FIFO as the shared memory",
         [&] { ::mkfifo(QFile::encodeName(file + QStringLiteral("-shm")).constData(), 0600); },
         file, db::OpenMode::OpenExisting,
         QStringLiteral("Файл ") + file + QStringLiteral("-shm не является обычным файлом.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        try {
            Database::open(c.path, c.mode);
            ADD_FAILURE() << "the file must be refused";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description(), c.description);
            EXPECT_TRUE(e.isStorageFailure());
        }
    }
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("new.mdb"))));
    QFile::remove(file + QStringLiteral("-shm"));
    EXPECT_NO_THROW(Database::open(file));
}

TEST_F(DatabaseTest, EngineFailuresAreNumberedApartFromTheRuntime) {
    // A full disk: the file may grow no further than it is now.
    const int pages = database->scalar(QStringLiteral("PRAGMA page_count")).toInt();
    database->executeScript(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    try {
        db::Transaction t(*database);
        for (int i = 0; i < 1000; ++i)
            addProduct(QString(10, QChar(0x0416)));
        FAIL() << "the file must fill up";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::errors::EngineBase + SQLITE_FULL);
        EXPECT_NE(e.number(), vb::errors::TypeMismatch);
        EXPECT_TRUE(e.isStorageFailure());
        EXPECT_EQ(e.description(),
                  QStringLiteral("Недостаточно места на диске для записи в файл базы данных."));
        ASSERT_TRUE(database->lastError());
        EXPECT_EQ(database->lastError()->number(), e.number());
    }
    // A fault in a statement's text keeps the engine's description, which names it.
    try {
        database->query(QStringLiteral("SELECT nosuch FROM products"));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.engineCode(), SQLITE_ERROR);
        EXPECT_FALSE(e.isStorageFailure());
        EXPECT_TRUE(e.description().contains(QStringLiteral("nosuch")));
    }
}

TEST_F(DatabaseTest, DoubleQuotedTextIsANameAndFailsLoudly) {
    addProduct(QStringLiteral("Борщ"));
    EXPECT_THROW(database->query(QStringLiteral("SELECT id FROM products WHERE pname = \"Борщ\"")),
                 db::Error);
    EXPECT_THROW(
        database->execute(QStringLiteral("CREATE TABLE t (a VARCHAR(5) CHECK (a <> \"x\"))")),
        db::Error);
    // Quoted names still work, and so does the call isnull(), which the layer quotes.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE \"pname\" = "
                                              "'Борщ' AND isnull(koef) = -1")),
              Value(1));
}

TEST_F(DatabaseTest, DecimalCommaReachesNumericColumnsThroughEveryWritingStatement) {
    struct Case {
        const char* sql;
        db::Params params;
        int rows;   // rows the table then holds
        Value koef; // of the first one
        Value pname;
    };
    const Case cases[] = {
        {"INSERT INTO products (pname, koef) VALUES (?, ?)", {"1,5", "1,5"}, 1, 1.5, "1,5"},
        {"INSERT INTO \"products\" (\"koef\", pname) VALUES (?, 'x'), (?, 'y')",
         {"2,5", "3"},
         2,
         2.5,
         "x"},
        {"INSERT OR REPLACE INTO products (koef) SELECT ? AS k", {" 0,25 "}, 1, 0.25, {}},
        {"INSERT INTO products (koef) VALUES (?)", {""}, 1, {}, {}},
        // Inside an expression the value stays text; round() reads the comma itself.
        {"INSERT INTO products (koef) VALUES (round(?, 1))", {"7,25"}, 1, 7.2, {}},
        // A condition compares with the text as given: nothing is copied.
        {"INSERT INTO products (koef, pname) SELECT ?, ? FROM products WHERE koef = ?",
         {"1,5", "1,5", "1,5"},
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        database->execute(QStringLiteral("DELETE FROM products"));
        database->execute(QString::fromUtf8(c.sql), c.params);
        const db::RowSet rows =
            database->query(QStringLiteral("SELECT koef, pname FROM products ORDER BY id"));
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(rows.first().at(0), c.koef);
            EXPECT_EQ(rows.first().at(1), c.pname);
        }
    }
    const auto id = addProduct(QStringLiteral("Мука"));
    database->execute(QStringLiteral("UPDATE products SET pname = ?, koef = ? WHERE id = ?"),
                      {"0,5", "12,75", Value(static_cast<long long>(id))});
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT koef FROM products WHERE id = ?"),
                               {Value(static_cast<long long>(id))}),
              Value(12.75));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT typeof(koef) || pname FROM products "
                                              "WHERE id = ?"),
                               {Value(static_cast<long long>(id))}),
              Value(QStringLiteral("real0,5")));
    try {
        database->execute(QStringLiteral("UPDATE products AS p SET koef = ?"), {"много"});
        FAIL() << "text that is no number must not reach a numeric column";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), vb::errors::TypeMismatch);
    }
}

TEST(SqlTokens, FindWhereBoundValuesAreStored) {
    struct Case {
        const char* sql;
        const char* expected; // table: columns of the "?" in order, "-" for none
    };
    const Case cases[] = {
        {"INSERT INTO t (a, b) VALUES (?, ?)", "t: a b"},
        {"insert or ignore into main.t ([a], \"b c\") values (?, 1), (2, ?)", "t: a b c"},
        {"INSERT INTO t (a, b) VALUES (? + 1, (SELECT ?))", "t: - -"},
        {"INSERT INTO t (a, b) SELECT ?, x FROM u WHERE y = ?", "t: a -"},
        {"REPLACE INTO t (a) VALUES ('?', ?)", "t: -"},
        {"UPDATE t SET a = ?, b = b + ? WHERE c = ? -- ?", "t: a - -"},
        {"UPDATE t AS x SET \"№docum\" = ? WHERE id IN (SELECT id FROM u WHERE v = ?)",
         "t: №docum -"},
        {"UPDATE t SET (a, b) = (?, ?)", ""},
        {"DELETE FROM t WHERE a = ?", ""},
        {"INSERT INTO t (a) VALUES (?1)", ""},
        {"INSERT INTO t (a) VALUES (:a)", ""},
        {"INSERT INTO t VALUES (?)", ""},
    };
    for (const Case& c : cases) {
        const auto targets = db::findWriteTargets(QString::fromUtf8(c.sql));
        QString got;
        if (targets) {
            got = targets->table + QLatin1Char(':');
            for (const QString& col : targets->columns)
                got += QLatin1Char(' ') + (col.isEmpty() ? QStringLiteral("-") : col);
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST_F(DatabaseTest, StatementsAreKeptByTheirTextUntilTheSchemaChanges) {
    const QString insert = QStringLiteral("INSERT INTO products (pname) VALUES (?)");
    const QString select = QStringLiteral("SELECT * FROM products ORDER BY id");
    database->execute(insert, {"Соль"});
    const int before = database->cachedStatementCount();
    database->execute(insert, {"Сахар"});
    EXPECT_EQ(database->cachedStatementCount(), before);
    // A result read only in part leaves nothing running: the table can be dropped after.
    ASSERT_TRUE(database->queryFirst(select));
    EXPECT_EQ(database->cachedStatementCount(), before + 1);
    // A failing run leaves the statement ready for the next one, values cleared.
    EXPECT_THROW(database->execute(insert, {"Слишком длинное имя"}), db::Error);
    database->execute(insert, {Value()});
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE pname IS "
                                              "NULL")),
              Value(1));

    // The same text run again while its rows are being read gets a statement of its own.
    QStringList pairs;
    database->forEachRow(select, {}, [&](const db::Row& outer) {
        for (const db::Row& inner : database->query(select))
            pairs << outer.value("pname").toString() + inner.value("pname").toString();
    });
    ASSERT_EQ(pairs.size(), 9);
    EXPECT_EQ(pairs.mid(0, 2), (QStringList{"СольСоль", "СольСахар"}));

    database->execute(QStringLiteral("ALTER TABLE products ADD COLUMN extra INTEGER"));
    EXPECT_EQ(database->cachedStatementCount(), 0);
    EXPECT_EQ(database->queryFirst(select)->count(), 6);
    // Numeric columns are read anew too: the new one converts a decimal comma.
    database->execute(QStringLiteral("UPDATE products SET extra = ?"), {"1,0"});
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT typeof(extra) FROM products")),
              Value(QStringLiteral("integer")));
    {
        db::Transaction t(*database);
        database->execute(QStringLiteral("ALTER TABLE products DROP COLUMN extra"));
        database->execute(QStringLiteral("ALTER TABLE products ADD COLUMN extra VARCHAR(5)"));
    } // rolled back: extra is numeric again
    database->execute(QStringLiteral("UPDATE products SET extra = ?"), {"2,0"});
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT typeof(extra) FROM products")),
              Value(QStringLiteral("integer")));
    database->execute(QStringLiteral("DROP TABLE products"));
    EXPECT_TRUE(db::tableNames(*database).isEmpty());
}

TEST_F(DatabaseTest, NullIsKeptApartFromEmptyTextAndZero) {
    const auto nullId = addProduct(Value(), Value());
    const auto emptyId = addProduct(QStringLiteral(""), 0);
    const auto a = database->queryFirst(QStringLiteral("SELECT * FROM products WHERE id = ?"),
                                        {Value(static_cast<long long>(nullId))});
    const auto b = database->queryFirst(QStringLiteral("SELECT * FROM products WHERE id = ?"),
                                        {Value(static_cast<long long>(emptyId))});
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->value(QStringLiteral("PNAME")).isNull());
    EXPECT_TRUE(a->value(QStringLiteral("Koef")).isNull());
    EXPECT_TRUE(b->value(QStringLiteral("pname")).isText());
    EXPECT_EQ(b->value(QStringLiteral("pname")).toString(), QString());
    EXPECT_EQ(b->value(QStringLiteral("koef")), Value(0));
    EXPECT_THROW(a->value(QStringLiteral("missing")), db::Error);
}

// A pass over numbers reads each row as the same statement's values read it.
TEST_F(DatabaseTest, NumberRowsReadNumbersAndNullAsStored) {
    std::vector<std::tuple<bool, std::int64_t, double>> rows;
    database->forEachNumberRow(
        QStringLiteral("SELECT column1 AS v FROM (VALUES (NULL), (?), (2.5), ('7')) "),
        {Value(static_cast<long long>(1) << 40)}, [&rows](const db::NumberRow& row) {
            rows.emplace_back(row.isNull(0), row.integer(0), row.real(0));
        });
    EXPECT_EQ(rows, (std::vector<std::tuple<bool, std::int64_t, double>>{
                        {true, 0, 0},
                        {false, std::int64_t{1} << 40, 1099511627776.0},
                        {false, 2, 2.5},
                        {false, 7, 7}}));
}

TEST_F(DatabaseTest, InsertAnswersNewKeysThatAreNeverReused) {
    const auto first = addProduct(QStringLiteral("Соль"));
    const auto second = addProduct(QStringLiteral("Сахар"));
    EXPECT_EQ(second, first + 1);
    database->execute(QStringLiteral("DELETE FROM products WHERE id = ?"),
                      {Value(static_cast<long long>(second))});
    EXPECT_EQ(addProduct(QStringLiteral("Мука")), second + 1);
    EXPECT_EQ(database->update(QStringLiteral("products"), QStringLiteral("id"),
                               Value(static_cast<long long>(first)),
                               {{QStringLiteral("pname"), QStringLiteral("Соль йод.")}}),
              1);
    EXPECT_EQ(database
                  ->scalar(QStringLiteral("SELECT pname FROM products WHERE id = ?"),
                           {Value(static_cast<long long>(first))})
                  .toString(),
              QStringLiteral("Соль йод."));
}

// Many rows go in several to a statement and the rest one by one: every row in its order,
// a decimal comma converted wherever the row falls, and a row of the wrong size refused.
TEST_F(DatabaseTest, InsertRowsKeepsTheirOrderAndConvertsEveryRow) {
    std::vector<db::Params> rows;
    for (int i = 0; i < 130; ++i)
        rows.push_back({QStringLiteral("п%1").arg(i),
                        i % 50 == 10 ? Value(QStringLiteral("%1,5").arg(i)) : Value(i)});
    database->insertRows(QStringLiteral("products"),
                         {QStringLiteral("pname"), QStringLiteral("koef")}, rows);
    const db::RowSet written =
        database->query(QStringLiteral("SELECT pname, koef FROM products ORDER BY id"));
    ASSERT_EQ(written.size(), 130);
    for (int i = 0; i < 130; ++i) {
        EXPECT_EQ(written.at(i).at(0).toString(), QStringLiteral("п%1").arg(i));
        EXPECT_EQ(written.at(i).at(1).type(), Value::Type::Real);
        EXPECT_DOUBLE_EQ(written.at(i).at(1).toDouble(), i % 50 == 10 ? i + 0.5 : i) << i;
    }
    EXPECT_THROW(database->insertRows(QStringLiteral("products"), {QStringLiteral("pname")},
                                      {{QStringLiteral("а"), 1}}),
                 db::Error);
    // A row the table refuses, after a full statement's worth: none of them is kept.
    std::vector<db::Params> refused(65, db::Params{QStringLiteral("соль"), 1});
    refused.back() = {QStringLiteral("слишком длинное имя"), 1};
    EXPECT_THROW(database->insertRows(QStringLiteral("products"),
                                      {QStringLiteral("pname"), QStringLiteral("koef")}, refused),
                 db::Error);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products")).toInt(), 130);
}

TEST_F(DatabaseTest, TextColumnsKeepTextAndRefuseOverlongValues) {
    addProduct(QStringLiteral("0099"));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT pname FROM products")),
              Value(QStringLiteral("0099")));
    addProduct(QStringLiteral("Кисломолоч")); // exactly ten letters fits
    try {
        addProduct(QStringLiteral("Кисломолочн"));
        FAIL() << "an over-long text must be refused";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), db::errors::FieldTooLong);
    }
    EXPECT_THROW(database->execute(QStringLiteral("UPDATE products SET pname = ?"),
                                   {Value(QStringLiteral("12345678901"))}),
                 db::Error);
}

TEST_F(DatabaseTest, DecimalCommaIsConvertedBeforeANumericColumnGetsIt) {
    const auto id = addProduct(QStringLiteral("Мясо"), QStringLiteral("12,5"));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT koef FROM products WHERE id = ?"),
                               {Value(static_cast<long long>(id))}),
              Value(12.5));
    try {
        addProduct(QStringLiteral("Рыба"), QStringLiteral("двенадцать"));
        FAIL() << "text that is no number must not reach a numeric column";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

TEST_F(DatabaseTest, BooleansAreMinusOneAndNeverNull) {
    const auto id = addProduct(QStringLiteral("Хлеб"));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT iscard FROM products")), Value(0));
    database->update(QStringLiteral("products"), QStringLiteral("id"),
                     Value(static_cast<long long>(id)),
                     {{QStringLiteral("iscard"), Value::fromBool(true)}});
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE iscard = -1")),
              Value(1));
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT iscard FROM products")).toBool());
}

TEST_F(DatabaseTest, DatesAreIsoTextThatSortsAsDates) {
    database->insert(QStringLiteral("products"),
                     {{QStringLiteral("made"), Value::fromDate(QDate(2024, 12, 1))}});
    database->insert(QStringLiteral("products"),
                     {{QStringLiteral("made"), Value::fromDate(QDate(2024, 2, 10))}});
    EXPECT_EQ(column(QStringLiteral("SELECT made FROM products ORDER BY made")),
              (QStringList{QStringLiteral("2024-02-10"), QStringLiteral("2024-12-01")}));
    EXPECT_EQ(database
                  ->scalar(QStringLiteral("SELECT made FROM products WHERE made BETWEEN ? "
                                          "AND ?"),
                           {Value::fromDate(QDate(2024, 1, 1)), Value::fromDate(QDate(2024, 3, 1))})
                  .toDate(),
              QDate(2024, 2, 10));
}

TEST_F(DatabaseTest, CyrillicTextComparesWithoutRegardToCase) {
    for (const char* name : {"борщ", "БОРЩ", "Ёж", "Яблоко", "Еда", "арбуз", "Борщ"})
        addProduct(QString::fromUtf8(name));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE pname = ?"),
                               {Value(QStringLiteral("Борщ"))}),
              Value(3));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(DISTINCT pname) FROM products")),
              Value(5));
    EXPECT_EQ(
        database->scalar(QStringLiteral("SELECT count(*) FROM (SELECT pname AS p FROM products "
                                        "GROUP BY pname)")),
        Value(5));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE pname LIKE "
                                              "'бор%'")),
              Value(3));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products WHERE pname LIKE "
                                              "'_РЩ'")),
              Value(0));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT upper('ёлка борщ')")),
              Value(QStringLiteral("ЁЛКА БОРЩ")));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT lower('ЁЛКА')")),
              Value(QStringLiteral("ёлка")));
    // "Ёж" stands with "Е", not after "Я".
    QStringList order =
        column(QStringLiteral("SELECT DISTINCT pname FROM products ORDER BY pname"));
    for (QString& s : order)
        s = s.toLower();
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("арбуз"), QStringLiteral("борщ"), QStringLiteral("еда"),
                           QStringLiteral("ёж"), QStringLiteral("яблоко")}));
}

// The comparison keeps the keys of names it met; it must order every pair as the collator
// itself does, in both of its ways in (text and the engine's UTF-8), also once its memory of
// keys has been emptied for room.
TEST(NoCaseComparison, OrdersAsTheCollatorAlsoWithKeysKept) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList names = {QString(),
                               QStringLiteral(" "),
                               QStringLiteral("-"),
                               QStringLiteral("Ёж"),
                               QStringLiteral("еж"),
                               QStringLiteral("Ежевика"),
                               QStringLiteral("ЕЖ"),
                               QStringLiteral("Молоко 3,2%"),
                               QStringLiteral("молоко 2,5%"),
                               QStringLiteral("Молоко"),
                               QStringLiteral("Milk"),
                               QStringLiteral("milk"),
                               QStringLiteral("10 яиц"),
                               QStringLiteral("2 яйца"),
                               QStringLiteral("Яйцо С1"),
                               QStringLiteral("яйцо с1"),
                               QStringLiteral("Сыр \"Российский\""),
                               QStringLiteral("Сыр")};
    const auto sign = [](int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); };
    const auto expected = [&](const QString& a, const QString& b) {
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() ? (b.isEmpty() ? 0 : -1) : 1;
        return sign(collator.compare(a, b));
    };
    for (int round = 0; round < 2; ++round) {
        for (const QString& a : names)
            for (const QString& b : names) {
                const QByteArray a8 = a.toUtf8();
                const QByteArray b8 = b.toUtf8();
                EXPECT_EQ(db::compareNoCase(a, b), expected(a, b))
                    << a.toStdString() << " / " << b.toStdString();
                EXPECT_EQ(db::compareUtf8NoCase(a8.toStdString(), b8.toStdString()),
                          expected(a, b));
            }
        // Enough other names that the kept keys are let go and made anew.
        for (int k = 0; k < 25000; ++k) {
            const QString other = QStringLiteral("Продукт %1").arg(k);
            db::compareNoCase(other, names.last());
            db::compareUtf8NoCase(other.toStdString(), "Сыр");
        }
    }
}

TEST_F(DatabaseTest, SqlFunctionsBehaveAsTheOldEngine) {
    struct Case {
        const char* sql;
        Value expected;
    };
    const Case cases[] = {
        {"SELECT round(2.5)", Value(2.0)},
        {"SELECT round(3.5)", Value(4.0)},
        {"SELECT round(-2.5)", Value(-2.0)},
        {"SELECT round(2.675, 2)", Value(2.68)},
        {"SELECT round(1.005, 2)", Value(1.0)},
        {"SELECT round(0.125, 2)", Value(0.12)},
        {"SELECT isnull(NULL)", Value(-1)},
        {"SELECT isnull('')", Value(0)},
        {"SELECT 'isnull(1)'", Value(QStringLiteral("isnull(1)"))},
        {"SELECT nz(NULL, 'x')", Value(QStringLiteral("x"))},
        {"SELECT nz(NULL)", Value(0)},
        {"SELECT nz(5, 0)", Value(5)},
        {"SELECT val(' 12 5abc')", Value(125)},
        {"SELECT val('2,5')", Value(2)},
        {"SELECT val('')", Value(0)},
        {"SELECT int(-2.5)", Value(-3)},
        {"SELECT fix(-2.5)", Value(-2)},
        {"SELECT format('2024-03-05', 'dd.mm.yyyy')", Value(QStringLiteral("05.03.2024"))},
        {"SELECT format(1234.5, '0.00')", Value(QStringLiteral("1234,50"))},
        {"SELECT iif(1 > 2, 'a', 'b')", Value(QStringLiteral("b"))},
        {"SELECT len('борщ')", Value(4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(database->scalar(QString::fromUtf8(c.sql)), c.expected) << c.sql;
}

// A stored date and time is shown as written, whatever the time zone says of that moment: in
// Moscow 02:30 on 28 March 2010 fell in the hour skipped for summer time.
TEST_F(DatabaseTest, FormatShowsStoredDatesAsWritten) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Moscow");
    tzset();
    const struct Case {
        const char* text;
        const char* mask;
        const char* expected;
    } cases[] = {
        {"2010-03-28 02:30:00", "dd.mm.yyyy hh:nn:ss", "28.03.2010 02:30:00"},
        {"2024-03-05 07:05:09", "dd.mm.yyyy hh:nn:ss", "05.03.2024 07:05:09"},
        {"2024-03-05", "dd.mm.yyyy hh:nn", "05.03.2024 00:00"},
        {"2024-03-05T07:05:09", "dd.mm.yyyy hh:nn", "05.03.2024 00:00"},
        {"2024-03-05 25:00:00", "dd.mm.yyyy hh:nn", "05.03.2024 00:00"},
        {"2024-02-30 07:05:00", "dd.mm.yyyy", "2024-02-30 07:05:00"},
        {"2024-3-5 7:05:00", "dd.mm.yyyy", "2024-3-5 7:05:00"},
        {"Остаток", "dd.mm.yyyy", "Остаток"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            database->scalar(QStringLiteral("SELECT format(?, ?)"),
                             {Value(QString::fromUtf8(c.text)), Value(QString::fromUtf8(c.mask))}),
            Value(QString::fromUtf8(c.expected)))
            << c.text;
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST_F(DatabaseTest, LikeKeepsItsRulesAndFinishesOnManyRuns) {
    struct Case {
        const char* sql;
        int expected;
    };
    const Case cases[] = {
        {"SELECT 'Сок 100%' LIKE '%100!%' ESCAPE '!'", 1},
        {"SELECT 'Сок 1000' LIKE '%100!%' ESCAPE '!'", 0},
        {"SELECT 'a_b' LIKE 'a!_b' ESCAPE '!'", 1},
        {"SELECT 'axb' LIKE 'a!_b' ESCAPE '!'", 0},
        {"SELECT 'abcbcd' LIKE '%bcd'", 1},
        {"SELECT 'КАША' LIKE '_аш_'", 1},
        {"SELECT '' LIKE '%'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(database->scalar(QString::fromUtf8(c.sql)), Value(c.expected)) << c.sql;

    // Each run of a find text typed by a user once multiplied the work by the row's length.
    const QString row(3000, QLatin1Char('a'));
    const QString runs = QStringLiteral("%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b%");
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT ? LIKE ?"), {Value(row), Value(runs)}),
              Value(0));
}

TEST_F(DatabaseTest, TransactionGuardRollsBackUnlessCommitted) {
    {
        db::Transaction t(*database);
        addProduct(QStringLiteral("Лук"));
    }
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM products")), Value(0));
    {
        db::Transaction outer(*database);
        addProduct(QStringLiteral("Лук"));
        {
            db::Transaction inner(*database);
            addProduct(QStringLiteral("Чеснок"));
        }
        outer.commit();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT pname FROM products")),
              QStringList{QStringLiteral("Лук")});
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(DatabaseTest, SchemaIsReadBackAsDeclared) {
    const auto columns = db::tableColumns(*database, QStringLiteral("PRODUCTS"));
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].type, JetType::Long);
    EXPECT_EQ(columns[0].attributes, db::attributes::Counter);
    EXPECT_EQ(columns[1].declaredType, QStringLiteral("VARCHAR(10)"));
    EXPECT_EQ(columns[1].type, JetType::Text);
    EXPECT_EQ(columns[1].size, 10);
    EXPECT_EQ(columns[2].type, JetType::Double);
    EXPECT_EQ(columns[3].type, JetType::Boolean);
    EXPECT_EQ(columns[4].type, JetType::Date);
    EXPECT_EQ(db::findTable(*database, QStringLiteral("Products")), QStringLiteral("products"));
    EXPECT_EQ(db::tableNames(*database), QStringList{QStringLiteral("products")});
    const auto indexes = db::tableIndexes(*database, QStringLiteral("products"));
    ASSERT_EQ(indexes.size(), 2u);
    EXPECT_EQ(indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(indexes[0].fields, QStringList{QStringLiteral("id")});
    EXPECT_EQ(indexes[1].name, QStringLiteral("pname"));
    EXPECT_EQ(indexes[1].fields, QStringList{QStringLiteral("pname")});
}

// Statistics taken on a young file are taken anew once a table has grown out of them.
TEST_F(DatabaseTest, StatisticsAreOutdatedOnceATableOutgrowsThem) {
    const auto addRows = [&](int count) {
        db::Transaction transaction(*database);
        for (int i = 0; i < count; ++i)
            addProduct(Value(QStringLiteral("p%1").arg(i % 10)));
        transaction.commit();
    };
    EXPECT_TRUE(db::StatisticsOutdated(*database)) << "a file without statistics";
    addRows(50);
    db::RefreshStatistics(*database);
    EXPECT_FALSE(db::StatisticsOutdated(*database));
    addRows(400);
    EXPECT_FALSE(db::StatisticsOutdated(*database)) << "a small table, however grown";
    addRows(1000);
    EXPECT_TRUE(db::StatisticsOutdated(*database)) << "grown tenfold past a thousand rows";
    db::RefreshStatistics(*database);
    EXPECT_FALSE(db::StatisticsOutdated(*database));
    // Keys of deleted rows are not rows: a table emptied, or left with one high key, is not
    // outgrown; a table with rows enough that was never measured is.
    database->execute(QStringLiteral("CREATE TABLE lines (id INTEGER PRIMARY KEY, q REAL)"));
    database->execute(QStringLiteral("INSERT INTO lines (id, q) VALUES (50000, 1)"));
    EXPECT_FALSE(db::StatisticsOutdated(*database));
    database->execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM "
                       "n WHERE i<2000) INSERT INTO lines (id, q) SELECT i, i FROM n"));
    EXPECT_TRUE(db::StatisticsOutdated(*database));
    db::RefreshStatistics(*database);
    database->execute(QStringLiteral("DELETE FROM lines"));
    EXPECT_FALSE(db::StatisticsOutdated(*database));
}

// One owner's rows written anew read as a delete and an insert in order would leave them,
// while rows that stay keep their keys and rows of other owners are left alone.
TEST_F(DatabaseTest, OverwrittenRowsKeepTheirKeysAndOrder) {
    database->execute(QStringLiteral(
        "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, doc INTEGER, q REAL, t TEXT)"));
    const QStringList fields{QStringLiteral("doc"), QStringLiteral("q"), QStringLiteral("t")};
    const auto held = [&](int doc) {
        std::vector<std::tuple<std::int64_t, double, QString>> out;
        for (const db::Row& r : database->query(
                 QStringLiteral("SELECT id, q, t FROM lines WHERE doc=? ORDER BY id"), {doc}))
            out.emplace_back(r.at(0).toInt64(), r.at(1).toDouble(), r.at(2).toString());
        return out;
    };
    const auto write = [&](int doc, std::vector<db::Params> rows) {
        db::OverwriteRows(*database, QStringLiteral("lines"), QStringLiteral("id"),
                          QStringLiteral("doc"), Value(doc), fields, rows);
    };
    write(1, {{1, 1.5, "a"}, {1, 2, "b"}, {1, 3, "c"}});
    write(2, {{2, 9, "z"}});
    const auto first = held(1);
    ASSERT_EQ(first.size(), 3u);
    const std::int64_t a = std::get<0>(first[0]), b = std::get<0>(first[1]);
    using Held = std::vector<std::tuple<std::int64_t, double, QString>>;
    write(1, {{1, 1.5, "a"}, {1, 2.5, "b"}});
    EXPECT_EQ(held(1), (Held{{a, 1.5, "a"}, {b, 2.5, "b"}}));
    write(1, {{1, 1.5, "a"}, {1, 2.5, "b"}, {1, 4, Value()}, {1, 5, "e"}});
    const auto grown = held(1);
    ASSERT_EQ(grown.size(), 4u);
    EXPECT_EQ(std::get<0>(grown[1]), b);
    EXPECT_GT(std::get<0>(grown[2]), std::get<0>(first[2])) << "a deleted key is not given again";
    EXPECT_LT(std::get<0>(grown[2]), std::get<0>(grown[3]));
    EXPECT_EQ(std::get<2>(grown[3]), QStringLiteral("e"));
    EXPECT_TRUE(
        database->scalar(QStringLiteral("SELECT t FROM lines WHERE id=?"), {std::get<0>(grown[2])})
            .isNull());
    write(1, {});
    EXPECT_TRUE(held(1).empty());
    EXPECT_EQ(held(2).size(), 1u);
    EXPECT_THROW(write(2, {{2, 1}}), db::Error);
    EXPECT_EQ(held(2).size(), 1u);
}

TEST_F(DatabaseTest, MalformedSqlAndWrongParameterCountsAreErrors) {
    EXPECT_THROW(database->query(QStringLiteral("SELEC * FROM products")), db::Error);
    EXPECT_THROW(database->query(QStringLiteral("SELECT * FROM products WHERE id = ?")), db::Error);
    EXPECT_THROW(database->query(QStringLiteral("SELECT 1; SELECT 2")), db::Error);
}

} // namespace
