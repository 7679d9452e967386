/*
 * Gives each exchange test its own copy of the template database in the temporary data folder and
 * makes it the current database, so the readers and import runs under test write there; TearDown
 * closes it again. Every query helper goes through that current database, so they only work
 * between SetUp and TearDown. The XML helper loads text as UTF-8 and fails the test on a load
 * error. The file helpers write raw bytes, or a zip package built from text entries, into the data
 * folder.
 */
#include "exchangefixture.h"

#include "zipbuilder.h"

#include "core/dbhelpers.h"
#include "settings/datafolder.h"
#include "support/templatedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

void ExchangeTest::SetUp() {
    // A new file each time, so that a test may start over with SetUp.
    static int made = 0;
    // The counter gives vexa1.mdb, vexa2.mdb and so on, so a second SetUp never targets an
    // existing file, which QFile::copy would refuse to overwrite.
    const QString path = data.file(QStringLiteral("vexa%1.mdb").arg(++made));
    ASSERT_FALSE(TemplateDatabase().isEmpty());
    ASSERT_TRUE(QFile::copy(TemplateDatabase(), path));
    // database() dereferences this current database, so every helper below assumes SetUp has run.
    core::SetCurrentDatabase(db::Database::open(path));
    prompts->clear();
}

void ExchangeTest::TearDown() {
    core::CloseDatabase();
}

db::Database& ExchangeTest::database() {
    return *core::CurrentDatabase();
}

std::unique_ptr<exchange::XmlDocument> ExchangeTest::xml(const QString& text) {
    auto document = std::make_unique<exchange::XmlDocument>();
    const auto error = exchange::LoadXmlBytes(text.toUtf8(), QStringLiteral("test.xml"), *document);
    // The document is returned even when loading fails, so the test can go on; the load reason is
    // printed with the failed expectation.
    EXPECT_FALSE(error) << (error ? error->reason.toStdString() : std::string());
    return document;
}

std::unique_ptr<exchange::ImportRun> ExchangeTest::run(exchange::ImportParameters parameters) {
    return std::make_unique<exchange::ImportRun>(database(), parameters, progress);
}

long long ExchangeTest::count(const QString& table, const QString& where,
                              const db::Params& params) {
    return database()
        .scalar(QStringLiteral("SELECT count(*) FROM %1 %2")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
                params)
        .toInt64();
}

QStringList ExchangeTest::values(const QString& sql, const db::Params& params) {
    QStringList out;
    for (const db::Row& row : database().query(sql, params))
        out << (row.at(0).isNull() ? QStringLiteral("<null>") : row.at(0).toString());
    return out;
}

db::Value ExchangeTest::scalar(const QString& sql, const db::Params& params) {
    return database().scalar(sql, params);
}

std::int64_t ExchangeTest::insert(const QString& table, const db::Fields& fields) {
    return database().insert(table, fields);
}

QString ExchangeTest::writeFile(const QString& relative, const QByteArray& bytes) {
    const QString path = settings::dataPath(relative);
    // The parent folder is made first, e.g. Импорт for Импорт/сломанная.xlsx, so that opening for
    // writing can succeed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QString ExchangeTest::writePackage(const QString& name,
                                   const std::vector<std::pair<QString, QString>>& files) {
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    for (const auto& [file, text] : files)
        entries.emplace_back(file.toUtf8(), text.toUtf8());
    return writeFile(name, BuildZip(entries));
}
