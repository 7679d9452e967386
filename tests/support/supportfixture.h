#pragma once

#include "support/qstringprint.h"
#include "support/tempdatafolder.h"

#include "db/database.h"
#include "prompt/scriptedprompt.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

#include <deque>
#include <optional>
#include <ostream>

// A fresh data folder and settings file with an up-to-date database open, every message
// recorded, and what the windows hand to the main window, the browser, the file dialog and
// the status bar recorded too.
class SupportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& database();
    db::Value infField(const QString& field);
    void setInf(const QString& field, const db::Value& value);
    QString setting(const QString& section, const QString& key, const QString& fallback = {});
    void setSetting(const QString& section, const QString& key, const QString& value);
    // Writes a file into the data folder and answers its path.
    QString writeFile(const QString& relative, const QByteArray& bytes);
    QString readFile(const QString& path);

    TempDataFolder data;
    prompt::ScopedScriptedPrompt prompts;
    QStringList opened;          // addresses handed to the browser
    QStringList statusTexts;     // "messages shown so far:text" of the status bar
    QStringList mainWindowCalls; // "stock:1", "enable:mnuNorms:0", ...
    std::deque<std::optional<QString>> chosenFiles; // answers of the open-file dialog
    QStringList fileDialogs;                        // "title|folder|filter" of each dialog
};
