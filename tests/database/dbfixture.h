#pragma once

#include "database/createorupgrade.h"
#include "database/schema.h"
#include "db/database.h"
#include "db/schemainfo.h"
#include "prompt/scriptedprompt.h"
#include "settings/datafolder.h"
#include "support/qstringprint.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// A database file in a fresh data folder, with every message recorded.
class DatabaseFileTest : public ::testing::Test {
protected:
    TempDataFolder data;
    prompt::ScopedScriptedPrompt prompts;
    QString path = data.file(QStringLiteral("base.mdb"));

    // The file as a new one is made: the creation list and the empty settings row only,
    // which is also what the oldest files look like.
    void makeOldFile() {
        ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, true));
        prompts->clear();
    }
    // A new file after its first open: fully up to date.
    void makeCurrentFile() {
        makeOldFile();
        ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, false));
        ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('\n').toStdString();
    }
    std::unique_ptr<db::Database> openFile() { return db::Database::open(path); }
    // Runs statements on the file and closes it again.
    void edit(const std::function<void(db::Database&)>& change) {
        auto file = openFile();
        change(*file);
    }
    bool reopen() { return database::CreateOrUpgradeDatabase(path, false); }
    // The example package in the data folder's "Примеры", as the program installs it: the
    // first fill of a new file takes its reference data from there.
    static void installExamplePackage() {
        QDir().mkpath(settings::dataPath(QStringLiteral("Примеры")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(SNEDARA_EXAMPLE_PACKAGE),
                        settings::dataPath(QStringLiteral("Примеры/Школьное питание.zip"))));
    }

    static QString declaredType(db::Database& db, const QString& table, const QString& column) {
        for (const db::ColumnInfo& c : db::tableColumns(db, table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.declaredType;
        return {};
    }
    static QStringList columnNames(db::Database& db, const QString& table) {
        QStringList names;
        for (const db::ColumnInfo& c : db::tableColumns(db, table))
            names << c.name;
        return names;
    }
    // Sorted by name.
    static QStringList indexNames(db::Database& db, const QString& table) {
        QStringList names;
        for (const db::IndexInfo& i : db::tableIndexes(db, table))
            names << i.name;
        names.sort();
        return names;
    }
    // One column of every row, in table order, as text ("<null>" for a null).
    static QStringList column(db::Database& db, const QString& table, const QString& col) {
        QStringList values;
        for (const db::Row& r :
             db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(db::quoteIdentifier(col), db::quoteIdentifier(table))))
            values << (r.at(0).isNull() ? QStringLiteral("<null>") : r.at(0).toString());
        return values;
    }
};
