/*
 * Checks the central catch: RunGuarded runs a named command and DeliverGuarded runs an event
 * handler, and whatever either throws becomes one critical message with a number and a text, a
 * line in the action log, and a false result. Without a throw, RunGuarded gives true and
 * DeliverGuarded passes on the handler's own answer. log() reads the action log from the temporary
 * folder and gives an empty text if the file cannot be opened.
 */
#include "core/actionlog.h"
#include "core/guardedapplication.h"
#include "core/unexpectederror.h"

#include "db/dberror.h"
#include "prompt/scriptedprompt.h"
#include "support/tempdatafolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class CentralCatchTest : public ::testing::Test {
protected:
    static QString log() {
        QFile f(core::ActionLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TempDataFolder folder;
    prompt::ScopedScriptedPrompt prompts;
};

TEST_F(CentralCatchTest, AnErrorOfACommandIsLoggedShownAndTheNextCommandRuns) {
    // db::Error keeps its own number, a std::exception is shown as number 0 with its what() text,
    // and any other thrown value is shown as 0 with a fixed unknown-error text.
    const struct {
        std::function<void()> command;
        const char* shown;
    } cases[] = {
        {[] { throw db::Error(13, QStringLiteral("База данных переполнена")); },
         "Произошла непредвиденная ошибка. 13 База данных переполнена"},
        {[] { throw std::runtime_error("broken template"); },
         "Произошла непредвиденная ошибка. 0 broken template"},
        {[] { throw 42; }, "Произошла непредвиденная ошибка. 0 Неизвестная ошибка"},
    };
    for (const auto& c : cases) {
        // Clearing the prompt between cases lets each case assert exactly one message.
        prompts->clear();
        EXPECT_FALSE(core::RunGuarded(QStringLiteral("mnuPM"), c.command));
        ASSERT_EQ(prompts->messages().size(), 1u);
        EXPECT_EQ(prompts->messages().front().text, QString::fromUtf8(c.shown));
        EXPECT_EQ(prompts->messages().front().icon, prompt::Icon::Critical);
    }
    // The log line carries the name given to RunGuarded in parentheses.
    EXPECT_TRUE(log().contains(
        QStringLiteral("Непредвиденная ошибка (mnuPM): 13 База данных переполнена")));
    bool ran = false;
    // After three failures a command that does not throw still runs and gives true.
    EXPECT_TRUE(core::RunGuarded(QStringLiteral("mnuDays"), [&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(CentralCatchTest, AnEventHandlerThatThrowsCountsAsNotHandled) {
    EXPECT_TRUE(core::DeliverGuarded([] { return true; }));
    // The handler throws instead of answering, so DeliverGuarded counts the event as not handled,
    // and the log names the event handling instead of a command.
    EXPECT_FALSE(
        core::DeliverGuarded([]() -> bool { throw db::Error(3045, QStringLiteral("x")); }));
    EXPECT_EQ(prompts->texts(),
              QStringList{QStringLiteral("Произошла непредвиденная ошибка. 3045 x")});
    EXPECT_TRUE(
        log().contains(QStringLiteral("Непредвиденная ошибка (обработка события): 3045 x")));
}

} // namespace
