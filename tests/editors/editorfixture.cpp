/*
 * Gives the editor tests a database that the program's own schema code builds once per run. Each
 * test then gets a fresh copy in its own temporary folder, made current. SetUp also resets the
 * shared globals, the list dialog state and the find state, so no test sees another's changes;
 * TearDown closes the database again. The other helpers insert rows, read one column of one row,
 * build open requests, open editors on them and show a window as the active one.
 */
#include "editorfixture.h"

#include "core/dbhelpers.h"
#include "core/findinreference.h"
#include "core/globals.h"
#include "core/listdialogstate.h"
#include "database/createorupgrade.h"
#include "db/jettypes.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One schema for the whole program run; each test works on its own copy.
QString& templateFile() {
    // Stays empty until SetUpTestSuite has built the template; every test's SetUp copies from this
    // path.
    static QString path;
    return path;
}

} // namespace

void EditorTest::SetUpTestSuite() {
    // The path is set only after both creation calls pass, so a failed build leaves it empty and
    // the next suite tries again.
    if (!templateFile().isEmpty())
        return;
    // Static so that the folder, and the template inside it, outlives this function.
    static QTemporaryDir dir;
    TempDataFolder data;
    const QString path = dir.filePath(QStringLiteral("template.db"));
    prompt::ScopedScriptedPrompt quiet;
    // Called on the same file first with true, then with false; both must succeed before the path
    // is published.
    ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, true));
    ASSERT_TRUE(database::CreateOrUpgradeDatabase(path, false));
    templateFile() = path;
}

void EditorTest::SetUp() {
    const QString path = folder.file(QStringLiteral("kitchen.db"));
    // QFile::copy does not overwrite an existing file, so this relies on each test's folder being
    // new.
    ASSERT_TRUE(QFile::copy(templateFile(), path));
    core::SetCurrentDatabase(db::Database::open(path));
    core::Globals& g = core::globals();
    // Value-initialises only the OpenWindowValues part of the globals; the other fields that
    // matter are reset one by one below.
    static_cast<core::OpenWindowValues&>(g) = {};
    g.WindowMode = 0;
    g.ChangedFlag = 0;
    g.SearchMode = -1;
    g.AutoCompleteOn = true;
    g.RoundDigits = 3;
    g.Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
    // List and find state are process-wide; TheFindDialogRemembersItsTextAndHides writes
    // SearchText and SearchOptions into the find state.
    core::listState() = core::ListDialogState{};
    core::findState() = core::FindState{};
}

void EditorTest::TearDown() {
    core::CloseDatabase();
}

db::Database& EditorTest::db() {
    // Valid only between SetUp and TearDown, while a database is current.
    return *core::CurrentDatabase();
}

std::int64_t EditorTest::insert(const QString& table, const db::Fields& fields) {
    return db().insert(table, fields);
}

db::Value EditorTest::field(const QString& table, const QString& key, std::int64_t id,
                            const QString& name) {
    // Table, key and column names are quoted as identifiers and only the id is bound; the value of
    // the first row's one column is returned.
    return db().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
            .arg(db::quoteIdentifier(name), db::quoteIdentifier(table), db::quoteIdentifier(key)),
        {Id(id)});
}

core::OpenRequest EditorTest::request(int mode, std::int64_t recordId, int copyFlag) {
    // The mode number is dereferenced unchecked, so it must be one that ModeFromNumber knows.
    core::OpenRequest r(*core::ModeFromNumber(mode));
    r.RecordId = recordId;
    r.CopyFlag = copyFlag;
    return r;
}

std::unique_ptr<editors::frmSD1> EditorTest::open(const core::OpenRequest& r) {
    return std::make_unique<editors::frmSD1>(r);
}

void EditorTest::showActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

std::int64_t EditorTest::unit(const QString& name, double koef) {
    return insert(QStringLiteral("ed_izmer"),
                  {{QStringLiteral("ename"), name}, {QStringLiteral("koef"), koef}});
}

std::int64_t EditorTest::product(const QString& name, std::int64_t unitId, db::Fields more) {
    // The caller's extra fields come first. `more` is taken by value, so the caller's list is left
    // unchanged.
    more.emplace_back(QStringLiteral("pname"), name);
    more.emplace_back(QStringLiteral("id_ed_izmer"), Id(unitId));
    return insert(QStringLiteral("products"), more);
}

std::int64_t EditorTest::card(const QString& name, std::int64_t category) {
    return insert(QStringLiteral("card_recipes"), {{QStringLiteral("cname"), name},
                                                   {QStringLiteral("id_type_meal"), Id(category)}});
}

QStringList EditorTest::itemTexts(const QComboBox* box) {
    QStringList items;
    // A null box gives an empty list.
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
