// The about window, the lock-password windows, the login window and the drive chooser.
#include "corefixture.h"

#include "core/aboutwindow.h"
#include "core/commandregistry.h"
#include "core/loginmulti.h"
#include "core/loginwindow.h"
#include "core/version.h"
#include "support/qstringprint.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The lock password as saved in the user section.
QString storedPassword() {
    return settings::GetSetting(settings::SectionUser, QStringLiteral("Passw"));
}

// Runs `act` on the modal dialog that opens next, once it is up.
void whenModalOpens(std::function<void(QWidget*)> act) {
    // A timer polls every 5 ms because the dialog's exec blocks the code that opens it. So this
    // must be called before the action that opens the modal. The timer has no parent and deletes
    // itself once it has acted.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Waiting for visibility keeps act off a dialog that is still being set up.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

// Fixture that counts runs of the manual command instead of opening anything. TearDown unregisters
// the command and sets PasswordSetMode back to 0, which some tests change, so later tests start in
// checking mode.
class SmallWindowsTest : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        core::RegisterCommand(core::OpenUserManualCommand, [this] { ++manualOpened; });
    }
    void TearDown() override {
        core::RegisterCommand(core::OpenUserManualCommand, {});
        core::globals().PasswordSetMode = 0;
        CoreDbTest::TearDown();
    }
    prompt::ScopedScriptedPrompt prompts;
    int manualOpened = 0;
};

// The system-information button runs a program found by name on PATH. A script of that name that
// creates a marker file proves it was started, with no message. When PATH leads nowhere, an
// Ok-only message appears instead.
TEST_F(SmallWindowsTest, AboutShowsTheProgramAndStartsSystemInformationWhenThere) {
    core::frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Снедара"));
    EXPECT_EQ(about.lblTitle->font().pointSize(), 10);
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Версия 12.0.4"));
    EXPECT_EQ(about.lblDescription->text(), core::ProgramDescription());

    const QByteArray savedPath = qgetenv("PATH");
    TempDataFolder bin;
    const QString marker = bin.file(QStringLiteral("started"));
    QFile script(bin.file(QStringLiteral("hardinfo")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n: > '" + marker.toUtf8() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    // PATH is replaced whole, so only the script's folder is searched.
    qputenv("PATH", bin.path().toUtf8());
    about.cmdSysInfo->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
    EXPECT_TRUE(prompts->texts().isEmpty());

    qputenv("PATH", bin.file(QStringLiteral("empty")).toUtf8());
    about.cmdSysInfo->click();
    // PATH is restored before the assertions, so a failing ASSERT can't leave it changed.
    qputenv("PATH", savedPath);
    ASSERT_EQ(prompts->texts(),
              QStringList{QStringLiteral("System Information Is Unavailable At This Time")});
    EXPECT_EQ(prompts->messages()[0].buttons, prompt::Buttons::Ok);
}

// Blanks at the ends never count, on either side: a password stored with them by an older
// version still opens the program.
TEST_F(SmallWindowsTest, StartUpCheckTrimsBothSidesAndKeepsLetterCase) {
    // Trimming applies to both the stored and the typed value. Letter case must match exactly, and
    // an empty entry never passes.
    struct Case {
        const char* stored;
        const char* typed;
        bool passes;
    };
    const Case cases[] = {
        {"Борщ7", " Борщ7 ", true},
        {" Борщ7 ", "Борщ7", true},
        {"Борщ7", "борщ7", false},
        {"Борщ7", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        settings::SaveSetting(settings::SectionUser, QStringLiteral("Passw"),
                              QString::fromUtf8(c.stored));
        core::frmLogin login;
        login.txtPassword->setText(QString::fromUtf8(c.typed));
        login.cmdOK->click();
        EXPECT_EQ(login.Ok, c.passes);
        EXPECT_EQ(prompts->texts().isEmpty(), c.passes);
        if (!c.passes) {
            EXPECT_EQ(prompts->texts(),
                      QStringList{QStringLiteral("Неверный пароль, введите заново!")});
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Critical);
            // On a wrong password the whole entry is selected, so typing replaces it.
            EXPECT_EQ(login.txtPassword->selectedText(), login.txtPassword->text());
        }
        prompts->clear();
    }
}

// PasswordSetMode -1 puts frmLogin into setting mode: OK opens a frmLogin2 confirmation. Both
// entries are trimmed before they are compared, so " Щи 2 " and "Щи 2  " match and "Щи 2" is
// stored. A mismatch or a cancelled confirmation keeps the old password. An empty entry removes
// the lock even when its confirmation is cancelled.
TEST_F(SmallWindowsTest, SettingAPasswordAsksForItTwice) {
    struct Case {
        const char* what;
        const char* typed;
        std::optional<QString> confirmed; // nothing: the confirmation is cancelled
        QString message;
        QString stored;
    };
    const Case cases[] = {
        {"set, blanks dropped", " Щи 2 ", QStringLiteral("Щи 2  "),
         QStringLiteral("Пароль установлен."), QStringLiteral("Щи 2")},
        {"mismatch", "Щи", QStringLiteral("щи"), QStringLiteral("Повторный ввод неверен."),
         QStringLiteral("старый")},
        {"cancelled confirmation of a password", "Щи", std::nullopt,
         QStringLiteral("Повторный ввод неверен."), QStringLiteral("старый")},
        {"empty password removes the lock", "", std::nullopt, QStringLiteral("Пароль снят."),
         QString()},
    };
    core::globals().PasswordSetMode = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings::SaveSetting(settings::SectionUser, QStringLiteral("Passw"),
                              QStringLiteral("старый"));
        core::frmLogin login;
        login.show();
        login.txtPassword->setText(QString::fromUtf8(c.typed));
        bool asked = false;
        // Installed before the click, since clicking OK blocks inside the confirmation's exec.
        whenModalOpens([&](QWidget* modal) {
            auto* confirmation = qobject_cast<core::frmLogin2*>(modal);
            asked = confirmation != nullptr;
            if (!confirmation)
                return;
            EXPECT_EQ(confirmation->windowTitle(), QStringLiteral("Подтверждение пароля"));
            if (c.confirmed) {
                confirmation->txtPassword->setText(*c.confirmed);
                confirmation->cmdOK->click();
            } else {
                confirmation->cmdCancel->click();
            }
        });
        login.cmdOK->click();
        EXPECT_TRUE(asked);
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(storedPassword(), c.stored);
        prompts->clear();
    }
}

// The command shows one shared window: Cancel only hides it, with what was typed.
TEST_F(SmallWindowsTest, SharedLockWindowKeepsItsTextAfterCancel) {
    QString seen;
    whenModalOpens([](QWidget* modal) {
        auto* login = qobject_cast<core::frmLogin*>(modal);
        ASSERT_NE(login, nullptr);
        login->txtPassword->setText(QStringLiteral("набрано"));
        login->cmdCancel->click();
    });
    // The command's window is modal, so whenModalOpens must already be waiting when it is called.
    // Cancel leaves PasswordSetMode at 0.
    core::SetLockPassword(nullptr);
    EXPECT_EQ(core::globals().PasswordSetMode, 0);
    whenModalOpens([&](QWidget* modal) {
        auto* login = qobject_cast<core::frmLogin*>(modal);
        ASSERT_NE(login, nullptr);
        seen = login->txtPassword->text();
        login->cmdCancel->click();
    });
    core::SetLockPassword(nullptr);
    EXPECT_EQ(seen, QStringLiteral("набрано"));
    // Neither Cancel stored anything, so no password is set.
    EXPECT_TRUE(storedPassword().isEmpty());
}

TEST_F(SmallWindowsTest, HelpButtonAndF1OpenTheManual) {
    core::frmLogin login;
    // cmdApply is the help button. It and F1 each run the manual command once per window, 4 runs
    // in all. The window is never shown, so it stays hidden.
    login.cmdApply->click();
    QTest::keyClick(&login, Qt::Key_F1);
    EXPECT_TRUE(login.isHidden() || !login.isVisible());
    core::frmLoginMulti multi;
    multi.cmdApply->click();
    QTest::keyClick(&multi, Qt::Key_F1);
    EXPECT_EQ(manualOpened, 4);
}

// With no saved login, "Администратор" is preselected. A saved login that isn't in the list gives
// "Оператор". Cancel leaves ChangedFlag 0 and saves no login. OK accepts a typed name not in the
// table: it sets ChangedFlag to -1, sets CurrentLogin with an empty password, and saves the login
// for next time.
TEST_F(SmallWindowsTest, LoginWindowPreselectsAndHandsBackTheEntries) {
    exec(QStringLiteral("CREATE TABLE USERS (IDU INTEGER PRIMARY KEY AUTOINCREMENT, NAIM "
                        "VARCHAR(50), ROLE TINYINT)"));
    for (const auto& [name, role] :
         {std::pair{"Пользователь", 2}, {"Оператор", 1}, {"Администратор", 1}})
        exec(QStringLiteral("INSERT INTO USERS (NAIM, ROLE) VALUES (?, ?)"),
             {QString::fromUtf8(name), role});
    {
        // Scoped so this window is destroyed before the saved login changes.
        core::frmLoginMulti w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Снедара"));
        EXPECT_EQ(w.txtLogin->currentText(), QStringLiteral("Администратор"));
        w.cmdCancel->click();
        EXPECT_EQ(core::globals().ChangedFlag, 0);
        EXPECT_TRUE(settings::GetSetting(settings::SectionUser, QStringLiteral("Login")).isEmpty());
    }
    settings::SaveSetting(settings::SectionUser, QStringLiteral("Login"), QStringLiteral("Никто"));
    core::frmLoginMulti w;
    EXPECT_EQ(w.txtLogin->currentText(), QStringLiteral("Оператор"));
    w.txtLogin->setEditText(QStringLiteral("Повар Иванова"));
    w.cmdOK->click();
    const core::Globals& g = core::globals();
    EXPECT_EQ(g.ChangedFlag, -1);
    EXPECT_EQ(g.CurrentLogin, QStringLiteral("Повар Иванова"));
    EXPECT_TRUE(g.EnteredPassword.isEmpty());
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("Login")),
              QStringLiteral("Повар Иванова"));
}

// The chooser preselects SelectedDrive. OK on a path that doesn't exist shows a message and keeps
// the window open. OK on an existing drive sets ChangedFlag to -1 and keeps the choice. A
// SelectedDrive that is not in the list still leaves a valid selection, and Cancel then clears
// SelectedDrive and sets ChangedFlag to 0.
TEST_F(SmallWindowsTest, DriveChooserAcceptsOnlyAnExistingDrive) {
    core::Globals& g = core::globals();
    g.SelectedDrive = QStringLiteral("/");
    {
        core::frmDrive w;
        EXPECT_EQ(w.Drive1->currentData().toString(), QStringLiteral("/"));
        EXPECT_EQ(g.ChangedFlag, 0);
        w.Drive1->addItem(QStringLiteral("/нет/такого/диска"), QStringLiteral("/нет/такого/диска"));
        w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
        // Shown so that isVisible can tell the window stayed open after the refused OK.
        w.show();
        w.OKButton->click();
        EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral(
                                        "Выбранный диск не существует, либо не готов носитель. "
                                        "Выберите другой диск или нажмите Отмена.")});
        EXPECT_TRUE(w.isVisible());
        w.Drive1->setCurrentIndex(w.Drive1->findData(QStringLiteral("/")));
        w.OKButton->click();
        EXPECT_EQ(g.ChangedFlag, -1);
        EXPECT_EQ(g.SelectedDrive, QStringLiteral("/"));
    }
    g.SelectedDrive = QStringLiteral("/нет/такого/диска");
    core::frmDrive w;
    EXPECT_GE(w.Drive1->currentIndex(), 0);
    w.CancelButton->click();
    EXPECT_EQ(g.ChangedFlag, 0);
    EXPECT_TRUE(g.SelectedDrive.isEmpty());
}

} // namespace
