#pragma once

#include "exchange/fillprogress.h"
#include "exchange/importrun.h"
#include "exchange/xmlaccess.h"
#include "support/qstringprint.h"

#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <ostream>

// Progress that remembers what the import did to it.
class RecordingProgress : public exchange::FillProgress {
public:
    void refresh() override { ++refreshes; }
    void setLabelText(const QString& text) override {
        if (labels.isEmpty() || labels.last() != text)
            labels << text;
    }
    void nextStep() override { ++steps; }
    int refreshes = 0;
    int steps = 0;
    QStringList labels;
};

// A fresh data folder with an up-to-date database as the current one, every message
// recorded, and helpers to hand the readers XML and to count what they wrote.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& database();
    // A document from XML text; the test fails when it does not load.
    std::unique_ptr<exchange::XmlDocument> xml(const QString& text);
    // An import run on the current database with the given answers.
    std::unique_ptr<exchange::ImportRun> run(exchange::ImportParameters parameters = {});

    long long count(const QString& table, const QString& where = QString(),
                    const db::Params& params = {});
    // The first column of every row of a query, as text ("<null>" for a null).
    QStringList values(const QString& sql, const db::Params& params = {});
    db::Value scalar(const QString& sql, const db::Params& params = {});
    std::int64_t insert(const QString& table, const db::Fields& fields);

    // Writes a file into the data folder (folders made as needed) and answers its path.
    QString writeFile(const QString& relative, const QByteArray& bytes);
    // A package archive in the data folder holding the given files.
    QString writePackage(const QString& name,
                         const std::vector<std::pair<QString, QString>>& files);

    TempDataFolder data;
    prompt::ScopedScriptedPrompt prompts;
    RecordingProgress progress;
};
