#pragma once

#include "support/qstringprint.h"

#include "editors/fieldwidgets.h"
#include "editors/frmsd1.h"

#include "core/openrequest.h"
#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <ostream>

// A database made by the program's own schema as the current database, the shared state
// of a fresh start, every message recorded and "today" fixed at 15.03.2026 10:30.
class EditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    db::Database& db();
    std::int64_t insert(const QString& table, const db::Fields& fields);
    db::Value field(const QString& table, const QString& key, std::int64_t id, const QString& name);

    static core::OpenRequest request(int mode, std::int64_t recordId = 0, int copyFlag = 0);
    // The editor loaded for the request (not shown).
    std::unique_ptr<editors::frmSD1> open(const core::OpenRequest& r);
    // Shows the editor as the active window, so that focus moves as a user's would.
    static void showActive(QWidget* window);

    // A few rows most tests need.
    std::int64_t unit(const QString& name, double koef);
    std::int64_t product(const QString& name, std::int64_t unitId, db::Fields more = {});
    std::int64_t card(const QString& name, std::int64_t category = 0);

    QStringList texts() { return prompts->texts(); }
    static QStringList itemTexts(const QComboBox* box);

    TempDataFolder folder;
    prompt::ScopedScriptedPrompt prompts;
};

// The id as the database takes it.
inline db::Value Id(std::int64_t v) {
    return db::Value(static_cast<long long>(v));
}
