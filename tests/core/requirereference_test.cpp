/*
 * Tests RequireReference, which checks the reference books a window mode needs. At the first empty
 * book it asks Yes/No whether to open it; Yes loads the reference window in that book's mode. It
 * returns false in both cases and true only when nothing is empty. SetUp resets the globals and
 * builds the mode tables, registers the reference window as a plain widget and creates the four
 * book tables empty. TearDown unloads windows before closing the database.
 */
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/requirereference.h"
#include "core/windowregistry.h"

#include "db/database.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class RequireReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::globals() = core::Globals{};
        core::globals().Modes = core::BuildWindowModeTables(QStringLiteral("Суммарный объем блюд"));
        // A bare QWidget stands in for the reference form. Loading it still records the mode it
        // was opened with, which TaggedMode reads.
        core::RegisterWindowClass(QStringLiteral("frmSprav"), [] { return new QWidget; });
        auto database =
            db::Database::open(folder.file(QStringLiteral("vexa.mdb")), db::OpenMode::CreateNew);
        for (const char* table : {"type_menu", "days", "eating", "card_recipes"})
            database->execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY "
                                             "AUTOINCREMENT, name VARCHAR(50))")
                                  .arg(QString::fromLatin1(table)));
        // The database is moved into core, which owns it until CloseDatabase.
        core::SetCurrentDatabase(std::move(database));
    }
    void TearDown() override {
        for (QWidget* w : core::LoadedWindows())
            core::UnloadWindow(w);
        // Processing events after unloading lets deferred deletions run before the database is
        // closed.
        QApplication::processEvents();
        core::CloseDatabase();
    }
    // One row with name "x" is enough to make a book count as filled.
    void addRow(const char* table) {
        core::CurrentDatabase()->insert(QString::fromLatin1(table),
                                        {{QStringLiteral("name"), "x"}});
    }

    TempDataFolder folder;
    prompt::ScopedScriptedPrompt prompts;
};

TEST_F(RequireReferenceTest, AsksForTheFirstEmptyBookAndOpensItOnYes) {
    prompts->queueAnswer(prompt::Answer::Yes);
    // On an empty database, mode 6 asks first about "Типы меню". Yes opens it but still returns
    // false, because the book is still empty. The mode given to that window, 35, is set both
    // globally and on the loaded window.
    EXPECT_FALSE(core::RequireReference(6));
    ASSERT_EQ(prompts->messages().size(), 1u);
    const prompt::Message& m = prompts->messages().front();
    EXPECT_EQ(m.text, QStringLiteral("Сначала необходимо заполнить данные в справочнике "
                                     "\"Типы меню\". Открыть справочник?"));
    EXPECT_EQ(m.buttons, prompt::Buttons::YesNo);
    EXPECT_EQ(m.icon, prompt::Icon::Question);
    EXPECT_EQ(core::globals().WindowMode, 35);
    ASSERT_EQ(core::LoadedWindows().size(), 1);
    EXPECT_EQ(core::TaggedMode(core::LoadedWindows().front()), 35);
}

TEST_F(RequireReferenceTest, NoOpensNothing) {
    // With the first book filled, the question moves on to the next empty one, "Плановые дни". No
    // loads no window.
    addRow("type_menu");
    prompts->queueAnswer(prompt::Answer::No);
    EXPECT_FALSE(core::RequireReference(6));
    EXPECT_TRUE(prompts->texts().front().contains(QStringLiteral("\"Плановые дни\"")));
    EXPECT_TRUE(core::LoadedWindows().isEmpty());
}

TEST_F(RequireReferenceTest, FilledBooksAndModesWithoutNeedsPass) {
    for (const char* table : {"type_menu", "days", "eating", "card_recipes"})
        addRow(table);
    EXPECT_TRUE(core::RequireReference(6));
    EXPECT_TRUE(core::RequireReference(0));
    EXPECT_TRUE(prompts->texts().isEmpty());
}

} // namespace
