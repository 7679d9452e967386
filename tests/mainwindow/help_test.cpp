// The main window's help and service commands: the assistant at load and from the menu, the
// user manual, remote support, the database check, and the clean-up of names at load.
#include "mainfixture.h"

#include "mainwindow/program.h"
#include "mainwindow/remotesupport.h"
#include "mainwindow/usermanual.h"

#include "core/assistantwindow.h"
#include "core/desktopopener.h"
#include "loopbackservers.h"
#include "office/documentopener.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/fakedesktop.h"
#include "support/qstringprint.h"

#include <QAction>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

namespace {

// Replaces both openers with recorders. URLs go to the desktop opener and paths go to the document
// opener, and both append to the one list `opened` in call order. Each reports success only while
// `browser` or `viewer` is true, so a case can make either side fail without touching the real
// desktop.
class HelpTest : public MainWindowTest {
protected:
    // The document opener in place before the test is kept in previousOpener so TearDown can put
    // it back. The desktop opener is simply cleared there instead.
    void SetUp() override {
        MainWindowTest::SetUp();
        core::SetDesktopOpener([this](const QUrl& url) {
            if (!browser)
                return false;
            opened << url.toString();
            return true;
        });
        previousOpener = office::setDocumentOpener([this](const QString& path) {
            if (!viewer)
                return false;
            opened << path;
            return true;
        });
    }
    // Both openers and the version request are cleared before the base TearDown closes the window
    // and the database, so no test's fakes are left for the next one.
    void TearDown() override {
        core::SetDesktopOpener({});
        office::setDocumentOpener(previousOpener);
        mainwindow::SetVersionRequest({});
        MainWindowTest::TearDown();
    }
    // QFile::open does not create folders, so the parent path is made first. The ASSERT inside
    // this void helper ends only the helper, not the calling test.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes a minimal assistant page at the path the fixture chose. Its one link targets a
    // command name rather than a page. Without this file the load hides the assistant's commands,
    // as the next test shows.
    void assistantPage() {
        writeFile(core::globals().AssistantPath,
                  "<html><body><a href=\"СправочникПродукты\">Продукты</a></body></html>");
    }
    // Searches the registry of loaded windows, not the MDI children, and answers the first
    // frmBrowser or nullptr.
    core::frmBrowser* assistant() {
        for (QWidget* w : core::LoadedWindows())
            if (auto* b = qobject_cast<core::frmBrowser*>(w))
                return b;
        return nullptr;
    }
    // Whether the desktop has a browser and a viewer for documents.
    bool browser = true;
    bool viewer = true;
    // The document opener that was installed before SetUp, restored in TearDown.
    office::DocumentOpener previousOpener;

    // The user-section setting IsOurHelp, read as text. The first test expects "1" after a first
    // start and writes "0" to stop the assistant opening at load.
    QString help() {
        return settings::GetSetting(settings::SectionUser, QStringLiteral("IsOurHelp"));
    }

    // Every URL string and path passed to either opener, in order; cleared by hand between cases.
    QStringList opened;
};

// First load with the page present opens the assistant, stores "1" and logs the opening. After a
// restart with "0" the load opens nothing, but the menu item still does, and a second press reuses
// the same window.
TEST_F(HelpTest, AssistantOpensAtTheFirstStartOnlyWhileWanted) {
    assistantPage();
    load();
    ASSERT_NE(assistant(), nullptr);
    EXPECT_EQ(help(), QStringLiteral("1"));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Открытие помощника")));
    // Its links run the main window's commands.
    assistant()->BeforeNavigate(QUrl(QStringLiteral("СправочникПродукты")));
    EXPECT_EQ(core::WindowClassName(activeChild()), QStringLiteral("frmSprav"));

    // The old window is closed and destroyed, and pending events are handled, so its deferred
    // deletions finish before the second load.
    main->close();
    main.reset();
    QApplication::processEvents();
    // Saving "0" between the two loads is what keeps the assistant from opening at the next load.
    settings::SaveSetting(settings::SectionUser, QStringLiteral("IsOurHelp"), QStringLiteral("0"));
    load();
    EXPECT_EQ(assistant(), nullptr);
    main->Click(QStringLiteral("mnuBrowser"));
    ASSERT_NE(assistant(), nullptr);
    // Asked again, the one window comes forward.
    main->Click(QStringLiteral("mnuBrowser"));
    // Counts assistant windows among all loaded windows; a count of one means the second press
    // brought the first window forward instead of making another.
    int count = 0;
    for (QWidget* w : core::LoadedWindows())
        count += qobject_cast<core::frmBrowser*>(w) ? 1 : 0;
    EXPECT_EQ(count, 1);
    // Nothing in this whole sequence may ask the user anything.
    EXPECT_TRUE(prompts->texts().isEmpty());
}

// Without the page the load hides both entry points and says nothing. Clicking the item by name
// still runs its command, which then reports the expected path and points to the manual.
TEST_F(HelpTest, MissingAssistantPageHidesItsCommandsAndIsToldOnlyWhenAsked) {
    load();
    EXPECT_FALSE(item("mnuBrowser")->isVisible());
    EXPECT_FALSE(item("keyStart")->isVisible());
    EXPECT_TRUE(prompts->texts().isEmpty());
    main->Click(QStringLiteral("mnuBrowser"));
    EXPECT_EQ(prompts->texts(),
              QStringList{
                  QStringLiteral("Файл страницы Помощника не найден. Он должен находится в папке "
                                 "программы в файле: ") +
                  core::globals().AssistantPath +
                  QStringLiteral(" Вы можете воспользоваться руководством пользователя (Справка - "
                                 "Руководство пользователя).")});
}

// The version service's answer decides between the online pages and the local manual; one
// press is one line of the log, and a manual no program can show is told with its place.
TEST_F(HelpTest, ManualFollowsTheVersionAnswer) {
    // answer left empty makes the fake request throw. opened left empty means a message is
    // expected instead of an opened item. browser and viewer feed the fixture's two recorders.
    struct Case {
        const char* what;
        std::optional<QString> answer; // nothing: the request fails
        bool manualFile;
        QString opened; // "" when a message is shown instead
        bool browser = true;
        bool viewer = true;
    };
    // The local manual lives in the data folder. Each case removes it and writes it again only
    // when manualFile is set.
    const QString manual = settings::dataPath(mainwindow::ManualFileName);
    const QString hint = QStringLiteral(
        "Для открытия Руководства пользователя выполните: Пуск - Программы - Снедара - "
        "Руководство пользователя, либо найдите файл руководства самостоятельно с помощью "
        "Проводника.");
    // Both failure messages embed this text, the data folder in native separators plus the file's
    // name, followed by hint.
    const QString place = QDir::toNativeSeparators(settings::dataFolder()) +
                          QStringLiteral(" в файле: \"Руководство пользователя.pdf\". ");
    // Only a version answer with a working browser opens the online page. Answers starting with
    // "N", an empty answer, a thrown request and a failing browser all fall back to the local
    // manual through the document opener.
    const Case cases[] = {
        {"a version", QStringLiteral("12.1.0|Снедара"), true,
         QStringLiteral("https://snedara.ru/docs/index.html")},
        {"a version without a browser", QStringLiteral("12.1.0|Снедара"), true, manual, false},
        {"no news with a bar", QStringLiteral("N|"), true, manual},
        {"no news with a blank", QStringLiteral("N 12.0.4"), true, manual},
        {"empty", QString(), true, manual},
        {"no service", std::nullopt, true, manual},
        {"no manual", QString(), false, QString()},
        {"no viewer", QString(), true, QString(), true, false},
    };
    // Every case removes the manual and the action log first, so logLines holds only this press's
    // line and the file exists only when the case asks for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(manual);
        QFile::remove(core::ActionLogPath());
        if (c.manualFile)
            writeFile(manual, "%PDF-1.4");
        browser = c.browser;
        viewer = c.viewer;
        QStringList request;
        // The fake records its three arguments before deciding to answer or throw, so the request
        // is checked in every case, including the one whose connection fails.
        mainwindow::SetVersionRequest(
            [&](const QString& address, const QString& names, const QString& values) {
                request = {address, names, values};
                if (!c.answer)
                    throw std::runtime_error("no connection");
                return *c.answer;
            });
        opened.clear();
        prompts->clear();
        mainwindow::OpenUserManual();
        // QStringList::value gives an empty string for a missing index, so a request that never
        // ran fails these checks instead of crashing. Names and values are parallel lists
        // separated by carriage returns.
        EXPECT_EQ(request.value(1), QStringLiteral("mode=\rprog="));
        EXPECT_EQ(request.value(2), QStringLiteral("getVersion\rСнедара"));
        // Exactly one log line per press, whatever the outcome.
        EXPECT_EQ(logLines(), QStringList{QStringLiteral("Открытие руководства")});
        if (!c.manualFile) {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(prompts->texts().size(), 1);
            EXPECT_EQ(prompts->texts()[0],
                      QStringLiteral("Руководство пользователя не найдено. Оно должно находиться "
                                     "в папке программы: ") +
                          place + hint);
            // A missing manual is a warning; the no-viewer message has its own text and its icon
            // is not checked.
            EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
        } else if (!c.viewer) {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(prompts->texts().size(), 1);
            EXPECT_EQ(prompts->texts()[0],
                      QStringLiteral("Не удается открыть Руководство пользователя. Оно находится "
                                     "в папке программы: ") +
                          place + hint);
        } else {
            // Exactly one item is opened: either the page URL as text or the manual's path.
            EXPECT_EQ(opened, QStringList{c.opened});
            EXPECT_TRUE(prompts->texts().isEmpty());
        }
    }
}

// On a fresh machine nothing shows a PDF file or a folder: the desktop's opener fails after it
// has started, and the user is told where the manual and the database are.
TEST_F(HelpTest, WithNoProgramOnTheDesktopTheManualAndTheDatabaseFolderSayWhereTheyAre) {
    // The fixture's recorders are removed so that requests reach the FakeDesktop made below. Its
    // second argument is the command the fake opener runs.
    core::SetDesktopOpener({});
    office::setDocumentOpener({});
    const FakeDesktop desktop(QString(), QStringLiteral("exit 3"));
    const QString manual = settings::dataPath(mainwindow::ManualFileName);
    writeFile(manual, "%PDF-1.4");
    load();
    // Each is told once the desktop's opener has ended, after its command returned.
    main->Click(QStringLiteral("mnuHelpManual"));
    // The message arrives asynchronously once the opener process ends, after Click has returned.
    // The test waits up to twenty seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !prompts->texts().isEmpty(); }, 20000));
    // The second command is issued without waiting for anything else. The wait below then needs
    // both messages.
    main->Click(QStringLiteral("mnuFileOpenR"));
    const QString databaseFolder = QFileInfo(core::globals().DatabasePath).absolutePath();
    EXPECT_TRUE(QTest::qWaitFor([this] { return prompts->texts().size() >= 2; }, 20000));
    // The fake desktop saw the manual's path first and then the database folder, the same order as
    // the messages.
    EXPECT_EQ(desktop.opened(), (QStringList{manual, databaseFolder}));
    // On a wrong count the failure prints every message text, one per line.
    ASSERT_EQ(prompts->texts().size(), 2) << prompts->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts->texts()[0].startsWith(
        QStringLiteral("Не удается открыть Руководство пользователя. Оно находится в папке "
                       "программы: ") +
        QDir::toNativeSeparators(settings::dataFolder())));
    EXPECT_EQ(prompts->texts()[1], QStringLiteral("Не удалось открыть папку с базой данных: ") +
                                       QDir::toNativeSeparators(databaseFolder));
}

// closeNextModal arms a zero timer before the click, so the About dialog's own event loop fires
// it: the caption is recorded and the dialog closed. The password check uses a second timer that
// reads PasswordSetMode while its dialog is still up (-1) and then closes it. Once the dialog is
// closed the mode is back to 0.
TEST_F(HelpTest, AboutAndPasswordCommandsShowTheirWindows) {
    load();
    auto caption = closeNextModal();
    main->Click(QStringLiteral("mnuHelpAbout"));
    EXPECT_EQ(*caption, QStringLiteral("О программе"));
    int mode = 0;
    QTimer::singleShot(0, [&mode] {
        mode = core::globals().PasswordSetMode;
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    main->Click(QStringLiteral("mnuToolsLock"));
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(core::globals().PasswordSetMode, 0);
}

// The products table gets a name with CR LF inside, and plan_menu gets two identical rows. The
// load alone turns the break into a blank. The check command leaves one of the duplicates, reports
// completion in the status bar and logs itself.
TEST_F(HelpTest, LoadTakesLineBreaksOutOfNamesAndTheCheckCommandRepairs) {
    core::CurrentDatabase()->executeScript(QStringLiteral(
        "CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, pname LONGTEXT);"
        "CREATE TABLE plan_menu (id INTEGER PRIMARY KEY AUTOINCREMENT, id_day INTEGER, id_eating "
        "INTEGER, id_card_recipes INTEGER, id_type_meal INTEGER);"
        "INSERT INTO plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) VALUES (1,1,1,1);"
        "INSERT INTO plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) VALUES "
        "(1,1,1,1);"));
    core::CurrentDatabase()->execute(QStringLiteral("INSERT INTO products (pname) VALUES (?)"),
                                     {QStringLiteral("Капуста\r\nбелокочанная")});
    load();
    EXPECT_EQ(
        core::LookupValue(QStringLiteral("SELECT pname FROM products"), QStringLiteral("pname"))
            .toString(),
        QStringLiteral("Капуста белокочанная"));
    main->Click(QStringLiteral("mnuProverka"));
    EXPECT_EQ(core::CountRows(QStringLiteral("SELECT * FROM plan_menu")), 1);
    EXPECT_EQ(main->statusText(), QStringLiteral("Проверка базы данных завершена."));
    EXPECT_TRUE(logLines().contains(QStringLiteral("Проверка базы данных")));
}

// The remote-access program: started when it is there, after the hint unless turned off;
// otherwise downloaded first, when the user agrees, from the address of the settings.
class RemoteSupportTest : public HelpTest {
protected:
    // Skipped in SetUp when no test certificate could be made; a skip there keeps the test body
    // from running. The server is trusted by default. The tool served at /tool is a shell script
    // that creates the marker file when run, so started() can tell that it ran. /missing answers
    // 404 and /broken drops the connection.
    void SetUp() override {
        HelpTest::SetUp();
        if (TestCertificate::get().certificateFile.isEmpty())
            GTEST_SKIP() << "the openssl tool is needed to make the test certificate";
        trustTestCertificate(true);
        marker = folder.file(QStringLiteral("started"));
        program = "#!/bin/sh\n: > '" + marker.toUtf8() + "'\n";
        server.route(QStringLiteral("/tool"), {200, "application/octet-stream", program});
        server.route(QStringLiteral("/missing"), {404, "text/plain", "нет"});
        LoopbackHttpServer::Reply broken;
        broken.drop = true;
        server.route(QStringLiteral("/broken"), broken);
    }
    // Points the tool address setting at this test's server and path.
    void address(const QString& path) {
        settings::SaveSetting(settings::SectionSettings, QStringLiteral("remoteToolAddress"),
                              server.url(path));
    }
    // When trusted, the test certificate file is given as the CA file. Otherwise the setting is
    // empty and only the system's trust applies.
    void trustTestCertificate(bool trusted) {
        settings::SaveSetting(settings::SectionSettings, QStringLiteral("remoteToolCaFile"),
                              trusted ? TestCertificate::get().certificateFile : QString());
    }
    // Stores the expected SHA-256 as text; the value is saved as given, blanks and case included.
    void digest(const QString& sha256) {
        settings::SaveSetting(settings::SectionSettings, QStringLiteral("remoteToolSha256"),
                              sha256);
    }
    // QByteArray::toHex gives lowercase hex, so this is the lowercase form of the script's digest.
    QString programDigest() const {
        return QString::fromLatin1(
            QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex());
    }
    // Every file in the tool's folder. An empty list means no partial or temporary download was
    // left behind.
    QStringList filesBesideTheTool() const {
        return QDir(QFileInfo(mainwindow::RemoteToolPath()).path()).entryList(QDir::Files);
    }
    const QString contacts = QStringLiteral("8-800-000-00-00 или e-mail: support@snedara.ru.");
    // Waits up to ten seconds for the marker and answers true as soon as it appears.
    bool started() {
        return QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000);
    }

    // Built with true, unlike the plain server in the HTTPS test. tool, marker and program are
    // filled in SetUp.
    LoopbackHttpServer server{true};
    QString marker;
    QByteArray program;
};

// Three failed fetches leave nothing behind. A good fetch, checked against a digest written in
// capitals with blanks around it, saves an executable copy, starts it and shows the hint. Because
// the hint was answered No, the next press starts the saved copy at once with no message.
TEST_F(RemoteSupportTest, DownloadedOnlyWhenWholeAndStartedAfterTheHint) {
    load();
    const QString tool = mainwindow::RemoteToolPath();
    EXPECT_EQ(tool, settings::dataPath(QStringLiteral("Снедара/AnyDesk")));
    struct Case {
        const char* what;
        QString path;
        prompt::Answer download;
        bool made;
    };
    const Case cases[] = {
        {"declined", QStringLiteral("/tool"), prompt::Answer::No, false},
        {"not found", QStringLiteral("/missing"), prompt::Answer::Yes, false},
        {"connection broken", QStringLiteral("/broken"), prompt::Answer::Yes, false},
    };
    // The right digest is set before the failures, so each failure comes from the case's path or
    // answer alone.
    digest(programDigest());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        address(c.path);
        prompts->clear();
        prompts->queueAnswer(c.download);
        main->Click(QStringLiteral("mnuAnyDesk"));
        EXPECT_EQ(prompts->texts().value(0), mainwindow::remotetexts::AskDownload);
        EXPECT_FALSE(QFile::exists(tool));
        // Not just the tool: nothing at all may be left in its folder.
        EXPECT_EQ(QDir(QFileInfo(tool).path()).entryList(QDir::Files), QStringList{});
        // The downloading status appears only once the user has agreed.
        if (c.download == prompt::Answer::Yes) {
            EXPECT_EQ(main->statusText(), mainwindow::remotetexts::Downloading);
        }
    }
    address(QStringLiteral("/tool"));
    // The settings' digest in capitals and with blanks around is the same digest.
    digest(QStringLiteral(" ") + programDigest().toUpper() + QStringLiteral(" "));
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::Yes);
    // Scripted answers are used in order: Yes to the download question, then No to the hint's
    // "show again".
    prompts->queueAnswer(prompt::Answer::No); // the hint: not again
    main->Click(QStringLiteral("mnuAnyDesk"));
    ASSERT_TRUE(QFile::exists(tool));
    EXPECT_TRUE(QFileInfo(tool).isExecutable());
    QFile saved(tool);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), program);
    EXPECT_TRUE(started());
    // The download question and the hint; the hint carries the contacts and ends with its
    // question.
    ASSERT_EQ(prompts->texts().size(), 2);
    EXPECT_TRUE(prompts->texts()[1].startsWith(QStringLiteral(
        "Cообщите нам название программы и данные для подключения к Вашему компьютеру по "
        "бесплатному телефону 8-800-000-00-00 или e-mail: support@snedara.ru")));
    EXPECT_TRUE(prompts->texts()[1].endsWith(
        QStringLiteral("\r\n\r\nПоказывать это сообщение в дальнейшем?")));
    EXPECT_EQ(main->statusText(), mainwindow::remotetexts::Starting);

    // Present now: started at once, without the hint.
    QFile::remove(marker);
    prompts->clear();
    main->Click(QStringLiteral("mnuAnyDesk"));
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_TRUE(started());
}

// Only a file with the digest of the settings is started: without a digest nothing is
// fetched, a download that differs is removed, and so is a saved file changed since.
TEST_F(RemoteSupportTest, OnlyAFileWithTheDigestOfTheSettingsIsStarted) {
    // With no digest set, the command warns and contacts no server. With a foreign digest, one
    // request is made but the bytes are discarded. A saved file that was changed is removed and
    // the download is offered again.
    load();
    const QString tool = mainwindow::RemoteToolPath();
    address(QStringLiteral("/tool"));

    // No digest (the default): said, nothing asked or fetched.
    main->Click(QStringLiteral("mnuAnyDesk"));
    EXPECT_EQ(prompts->texts(), QStringList{mainwindow::remotetexts::NoDigest + contacts});
    EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
    // A request count of zero shows the digest check comes before any network use.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(QFile::exists(tool));

    // Another file's digest: the download is refused and removed, nothing starts.
    digest(QString(64, QLatin1Char('0')));
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::Yes);
    main->Click(QStringLiteral("mnuAnyDesk"));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(prompts->texts(), (QStringList{mainwindow::remotetexts::AskDownload,
                                             mainwindow::remotetexts::DownloadRefused + contacts}));
    EXPECT_FALSE(QFile::exists(tool));
    // Refused bytes leave no file of any name beside the tool.
    EXPECT_EQ(filesBesideTheTool(), QStringList{});
    EXPECT_FALSE(QFile::exists(marker));

    // A saved file that no longer has the digest is removed before the download is offered.
    digest(programDigest());
    QDir().mkpath(QFileInfo(tool).path());
    QFile changed(tool);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(program + "echo changed\n");
    changed.close();
    // Made executable so the saved file differs from a good tool only in its bytes.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    prompts->clear();
    // Ok acknowledges the refusal of the changed file; No declines the download question that
    // follows it.
    prompts->queueAnswer(prompt::Answer::Ok);
    prompts->queueAnswer(prompt::Answer::No);
    main->Click(QStringLiteral("mnuAnyDesk"));
    EXPECT_EQ(prompts->texts(), (QStringList{mainwindow::remotetexts::FileRefused + contacts,
                                             mainwindow::remotetexts::AskDownload}));
    EXPECT_FALSE(QFile::exists(tool));
    EXPECT_FALSE(QFile::exists(marker));
}

// The program comes only over HTTPS from a server whose certificate is trusted: a plain
// address is refused before anything is asked or fetched.
TEST_F(RemoteSupportTest, FetchedOnlyOverVerifiedHttps) {
    // A plain http address is refused before any question or request, whatever the scheme's case.
    // An https server whose certificate is not trusted yields no file, no refusal text beyond the
    // question, and no start.
    load();
    const QString tool = mainwindow::RemoteToolPath();
    digest(programDigest());
    LoopbackHttpServer plain;
    plain.route(QStringLiteral("/tool"), {200, "application/octet-stream", program});
    // The upper-case scheme shows the check ignores case.
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("HTTP://")}) {
        settings::SaveSetting(
            settings::SectionSettings, QStringLiteral("remoteToolAddress"),
            plain.url(QStringLiteral("/tool")).replace(QStringLiteral("http://"), scheme));
        prompts->clear();
        main->Click(QStringLiteral("mnuAnyDesk"));
        EXPECT_EQ(prompts->texts(), QStringList{mainwindow::remotetexts::NotHttps + contacts});
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
    }
    // The plain server was never contacted in either round.
    EXPECT_EQ(plain.requests(), 0);

    // A server whose certificate the system does not trust gives nothing.
    trustTestCertificate(false);
    address(QStringLiteral("/tool"));
    prompts->clear();
    prompts->queueAnswer(prompt::Answer::Yes);
    main->Click(QStringLiteral("mnuAnyDesk"));
    // After Yes only the question is on record: the failed connection adds no message here.
    EXPECT_EQ(prompts->texts(), QStringList{mainwindow::remotetexts::AskDownload});
    EXPECT_FALSE(QFile::exists(tool));
    EXPECT_EQ(filesBesideTheTool(), QStringList{});
    EXPECT_FALSE(QFile::exists(marker));
}

// mnuAA, answered Yes, shows one message telling where to get the program and leaves the cancelled
// status. mnuSpravUD shows no message. Afterwards two visible top-level windows carry the page
// window's title, and they are closed here because the fixture's TearDown does not look at
// top-level widgets.
TEST_F(RemoteSupportTest, PagesOpenInThePageWindow) {
    load();
    prompts->queueAnswer(prompt::Answer::Yes);
    core::globals().ChangedFlag = 0;
    main->Click(QStringLiteral("mnuAA"));
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(
        prompts->texts()[0].startsWith(QStringLiteral("Скачайте с официального сайта программу")));
    EXPECT_EQ(main->statusText(), mainwindow::remotetexts::Cancelled);
    prompts->clear();
    main->Click(QStringLiteral("mnuSpravUD"));
    EXPECT_TRUE(prompts->texts().isEmpty());
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Удаленный доступ"))
            titles << w->windowTitle();
    EXPECT_EQ(titles.size(), 2);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Удаленный доступ"))
            w->close();
}

// The switch "/m" may be left out: the usage line shows it in brackets, with its meaning.
TEST(CommandLine, HelpShowsTheSwitchAsOptional) {
    // DescribeCommandLine fills the parser. The first help line is the usage line, which must end
    // with the bracketed switch, and the switch's description and the --data-dir option each
    // appear on exactly one line.
    QCommandLineParser parser;
    mainwindow::DescribeCommandLine(parser);
    const QStringList lines = parser.helpText().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" [/m]"))) << lines.first().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Ключ запуска (необязательный).")).size(), 1)
        << parser.helpText().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("--data-dir <DIR>")).size(), 1);
}

} // namespace
