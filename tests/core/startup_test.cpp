/*
 * Checks the start-up sequence of core::Main by replacing every window and service in
 * StartupServices with lambdas that append a step name to a list, so each test compares the steps
 * recorded, the result returned and the shared globals left behind. SetUp resets the globals
 * before each test, and the scripted prompt collects every message Main shows instead of showing a
 * dialog. The fixture flags passwordGiven and databaseReady decide what the password and database
 * stubs answer. Settings saved during a test live in the temporary data folder.
 */
#include "core/globals.h"
#include "core/startup.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"
#include "support/tempdatafolder.h"
#include "vb/vberror.h"

#include <gtest/gtest.h>

namespace {

// Start-up with every window and service replaced by a recorder of the steps taken.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting the globals keeps values set by an earlier Main call out of this test; the
        // password test repeats the reset before its second call.
        core::globals() = core::Globals{};
        services.commandLine = QStringLiteral("");
        services.showSplashModal = [this] { steps << QStringLiteral("splash modal"); };
        services.showSplashModeless = [this] { steps << QStringLiteral("splash modeless"); };
        services.checkLockPassword = [this] {
            steps << QStringLiteral("password");
            return passwordGiven;
        };
        // Besides recording the step, the stub asserts that Main passes an empty path and a false
        // flag.
        services.initDatabase = [this](QString& path, bool& flag) {
            steps << QStringLiteral("database");
            EXPECT_TRUE(path.isEmpty());
            EXPECT_FALSE(flag);
            return databaseReady;
        };
        // Main is expected to pass true for both arguments; a false one fails the test here rather
        // than in the step order.
        services.checkAndRepairDatabase = [this](bool& quiet, bool& keep) {
            EXPECT_TRUE(quiet && keep);
            steps << QStringLiteral("check");
        };
        services.showMainWindow = [this] { steps << QStringLiteral("main window"); };
    }

    TempDataFolder data;
    prompt::ScopedScriptedPrompt prompts;
    core::StartupServices services;
    QStringList steps;
    bool passwordGiven = true;
    bool databaseReady = true;
};

// No password is saved, so the recorded order has no password step.
TEST_F(StartupTest, RunsItsStepsInOrderAndSetsTheSharedValues) {
    // The "/m" switch is what makes ExclusiveSwitch true below.
    services.commandLine = QStringLiteral("/m");
    EXPECT_EQ(core::Main(services), core::StartupResult::MainWindowShown);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("splash modal"), QStringLiteral("splash modeless"),
                                  QStringLiteral("database"), QStringLiteral("check"),
                                  QStringLiteral("main window")}));
    const core::Globals& g = core::globals();
    EXPECT_EQ(g.RoundDigits, 3);
    EXPECT_TRUE(g.ExclusiveSwitch);
    EXPECT_FALSE(g.MultiUserMode);
    EXPECT_TRUE(g.AutoCompleteOn);
    EXPECT_TRUE(g.DatabaseOpen);
    EXPECT_EQ(g.MainCaption, QStringLiteral("Снедара"));
    // With no saved DB setting the database path is the default file inside the temporary data
    // folder.
    EXPECT_EQ(g.DatabasePath, data.file(QStringLiteral("vexa.mdb")));
    EXPECT_EQ(g.AssistantPath, data.file(QStringLiteral("Помощник/index.htm")));
    // Mode 55's plural caption takes the text Main passes when it builds the mode tables, as the
    // mode table test shows for mode 55.
    EXPECT_EQ(g.Modes.PluralCaptions[55], QStringLiteral("Суммарный объем блюд"));
    // A clean start shows no message at all.
    EXPECT_TRUE(prompts->messages().empty());
}

TEST_F(StartupTest, RoundingDigitsAndTheSwitchAreReadAsTheOldProgramDid) {
    // The halves round to the even neighbour, 2.5 to 2 and 3.5 to 4, while unreadable text gives
    // 0.
    const std::pair<const char*, int> digits[] = {{"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"5", 5}};
    for (const auto& [text, expected] : digits) {
        settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                              QString::fromUtf8(text));
        core::Main(services);
        EXPECT_EQ(core::globals().RoundDigits, expected) << text;
    }
    // Upper-case "/M" is not the switch, so the match is case-sensitive; "x/my" counts, so the
    // switch is found anywhere in the line.
    const std::pair<const char*, bool> switches[] = {{"/M", false}, {"x/my", true}, {"", false}};
    for (const auto& [line, expected] : switches) {
        services.commandLine = QString::fromUtf8(line);
        core::Main(services);
        EXPECT_EQ(core::globals().ExclusiveSwitch, expected) << line;
    }
    // A saved DB setting replaces the default database path as given.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DB"), QStringLiteral("/data/x.mdb"));
    core::Main(services);
    EXPECT_EQ(core::globals().DatabasePath, QStringLiteral("/data/x.mdb"));
}

TEST_F(StartupTest, PasswordIsAskedOnlyWhenSetAndARefusalEndsBeforeTheDatabase) {
    core::Main(services);
    // checkLockPassword is not called at all when no password is saved.
    EXPECT_FALSE(steps.contains(QStringLiteral("password")));

    steps.clear();
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Passw"), QStringLiteral("секрет"));
    passwordGiven = false;
    core::globals() = core::Globals{};
    // A refused password ends the start right after the password step: no modeless splash, no
    // database and no main window.
    EXPECT_EQ(core::Main(services), core::StartupResult::Ended);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("splash modal"), QStringLiteral("password")}));
    EXPECT_FALSE(core::globals().DatabaseOpen);
}

TEST_F(StartupTest, AFailedDatabaseStopsBeforeTheMainWindow) {
    // When initDatabase answers false, Main returns DatabaseFailed and runs neither the check nor
    // the main window.
    databaseReady = false;
    EXPECT_EQ(core::Main(services), core::StartupResult::DatabaseFailed);
    EXPECT_FALSE(core::globals().DatabaseOpen);
    EXPECT_FALSE(steps.contains(QStringLiteral("main window")));
    EXPECT_FALSE(steps.contains(QStringLiteral("check")));
}

TEST_F(StartupTest, AFirstPhaseFailureSkipsTheRestOfThatPhaseOnly) {
    // Too large for a 16-bit whole number: the very first step fails.
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                          QStringLiteral("100000"));
    // The overflow does not stop the start: one critical message with error number 6 is shown, the
    // modal splash is skipped and the database path stays empty, yet the main window is still
    // shown.
    EXPECT_EQ(core::Main(services), core::StartupResult::MainWindowShown);
    EXPECT_EQ(prompts->texts(),
              QStringList{QStringLiteral("Произошла непредвиденная ошибка. 6 Переполнение")});
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
    EXPECT_FALSE(steps.contains(QStringLiteral("splash modal")));
    EXPECT_TRUE(core::globals().DatabasePath.isEmpty());
    EXPECT_TRUE(steps.contains(QStringLiteral("main window")));
}

TEST_F(StartupTest, ASecondPhaseFailureIsReportedAndTheNextStepRuns) {
    // The modeless splash throws error 91; its number and text reach the message, and the steps
    // after it still run.
    services.showSplashModeless = [] { throw vb::RuntimeError(91, QStringLiteral("Нет объекта")); };
    EXPECT_EQ(core::Main(services), core::StartupResult::MainWindowShown);
    EXPECT_EQ(prompts->texts(),
              QStringList{QStringLiteral("Произошла непредвиденная ошибка. 91 Нет объекта")});
    EXPECT_TRUE(steps.contains(QStringLiteral("main window")));
}

} // namespace
