/*
 * Tests the technical-support letter: the e-mail and phone checks, how the letter body and its
 * attachment list are built, how each send result is reported, and the letter window itself. The
 * window tests point the saved mail account at a local loopback SMTP server that trusts a test
 * certificate. They fill the window's fields and click its buttons, then read back the prompts,
 * status texts, saved user settings and the letters the server received. Field checks run before
 * any connection is made. In these tests the fields are saved to the user settings whether the
 * sending succeeds or fails.
 */
#include "supportfixture.h"

#include "loopbackservers.h"

#include "support/frmtpmail.h"
#include "support/supportletter.h"
#include "support/supportsettings.h"

#include "core/actionlog.h"
#include "settings/appsettings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTest>
#include <QToolButton>

namespace {

using settings::SectionSettings;
using settings::SectionUser;
using Behaviour = LoopbackSmtpServer::Behaviour;

// Each case gives the expected outcome and the reason written back. The reason starts as a
// non-empty text, so a valid address must empty it to pass.
TEST(SupportLetter, EmailRules) {
    struct Case {
        QString text;
        bool valid;
        QString reason;
    };
    const Case cases[] = {
        {QStringLiteral("a@b.ru"), false, QStringLiteral("a@b.ru: Слишком короткая!")},
        {QStringLiteral("Ivan.Petrov@Mail.RU"), true, QString()},
        {QStringLiteral("  ivan+school_12-a@mail-1.ru "), true, QString()},
        {QStringLiteral("иван@mail.ru"), false,
         QStringLiteral("иван@mail.ru: Встречаются невалидные символы!")},
        {QStringLiteral("ivan @mail.ru"), false,
         QStringLiteral("ivan @mail.ru: Встречаются невалидные символы!")},
        {QStringLiteral("ivanpetrov"), false, QStringLiteral("ivanpetrov: Отсутствуют @ или .!")},
        {QStringLiteral("ivan.petrov@mail"), false,
         QStringLiteral("ivan.petrov@mail: Отсутствуют @ или .!")},
        {QStringLiteral("ivan@petrov@mail.ru"), false,
         QStringLiteral("ivan@petrov@mail.ru: Очень много @!")},
        {QStringLiteral("ivan@mail.ru."), false,
         QStringLiteral("ivan@mail.ru.: Невалидная электронная почта!")},
        {QStringLiteral(".ivan@mail.ru"), false,
         QStringLiteral(".ivan@mail.ru: Невалидная электронная почта!")},
        {QStringLiteral("ivan..p@mail.ru"), false,
         QStringLiteral("ivan..p@mail.ru: Невалидная электронная почта!")},
        {QStringLiteral("ivan@mail.r"), false,
         QStringLiteral("ivan@mail.r: Суффикс слишком короткий!")},
        {QStringLiteral("ivan@mail.abcdefghijk"), false,
         QStringLiteral("ivan@mail.abcdefghijk: Суффикс слишком длинный!")},
        {QStringLiteral("ivan@mail.abcdefghij"), true, QString()},
        // The last address decides.
        {QStringLiteral("плохой;ivan@mail.ru"), true, QString()},
        {QStringLiteral("ivan@mail.ru;bad"), false, QStringLiteral("bad: Слишком короткая!")},
        {QStringLiteral("ivan@mail.ru;"), true, QString()},
    };
    for (const Case& c : cases) {
        QString reason = QStringLiteral("прежняя");
        // The address text itself is printed on failure so the failing case can be told apart.
        EXPECT_EQ(support::IsValidEmailAddress(c.text, reason), c.valid) << c.text.toStdString();
        EXPECT_EQ(reason, c.reason) << c.text.toStdString();
    }
    // No address at all: the reason stays as it was, so the window lets it pass.
    QString reason;
    EXPECT_FALSE(support::IsValidEmailAddress(QStringLiteral(";"), reason));
    EXPECT_EQ(reason, QString());
}

TEST(SupportLetter, PhoneRules) {
    struct Case {
        QString text;
        bool valid;
    };
    // Eleven digits starting with 8 pass, either plain or grouped as 8(900)123-45-67, and so does
    // the eight-digit 81234567. Blanks, a leading +7, a 123-4567 grouping, empty brackets, an
    // empty text and full-width digits all fail. A valid number on a later line of the text still
    // passes.
    const Case cases[] = {
        {QStringLiteral("8(900)123-45-67"), true},
        {QStringLiteral("89001234567"), true},
        {QStringLiteral("8(900)1234567"), true},
        {QStringLiteral("81234567"), true},
        {QStringLiteral("1234567"), false},
        {QStringLiteral("8 900 123 45 67"), false},
        {QStringLiteral("+79001234567"), false},
        {QStringLiteral("8(900)123-4567"), false},
        {QStringLiteral("8()123-45-67"), false},
        {QString(), false},
        {QStringLiteral("звоните\n89001234567"), true},
        {QStringLiteral("８９００１２３４５６７"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(support::IsValidPhoneNumber(c.text), c.valid) << c.text.toStdString();
}

using LetterTest = SupportTest;

// The body lines are joined with CRLF, and the message's own line breaks become CRLF too. The full
// name keeps its leading blank, which gives two spaces after the colon.
TEST_F(LetterTest, BodyAndAttachmentsInOrder) {
    support::LetterFields f;
    f.fullName = QStringLiteral(" Иванова Мария Петровна");
    f.login = QStringLiteral("school12");
    f.contact = QStringLiteral("8(900)123-45-67");
    f.byPhone = true;
    f.message = QStringLiteral("Не печатается МТ.\nПомогите, пожалуйста.");
    EXPECT_EQ(support::LetterBody(f),
              QStringLiteral("Программа: Снедара Версии:12.0.4\r\n"
                             "ФИО пользователя:  Иванова Мария Петровна\r\n"
                             "Логин пользователя: school12\r\n"
                             "Телефон для обратной связи: 8(900)123-45-67\r\n"
                             "Текст сообщения: \r\n"
                             "Не печатается МТ.\r\nПомогите, пожалуйста."));
    // Only the contact's label follows the phone/e-mail choice; the contact text after it stays as
    // entered.
    f.byPhone = false;
    EXPECT_TRUE(
        support::LetterBody(f).contains(QStringLiteral("\r\nЭл. почта для обратной связи: 8(")));

    const QString first = writeFile(QStringLiteral("a/акт.xlsx"), "1");
    const QString third = writeFile(QStringLiteral("b/фото.jpg"), "3");
    // The middle path names a file that was never written, so HasMissingAttachments reports true.
    f.attachmentPaths = {first, data.file(QStringLiteral("нет.txt")), third};
    EXPECT_TRUE(support::HasMissingAttachments(f));
    // Missing files are dropped, and the remaining ones keep the order they were chosen in.
    EXPECT_EQ(support::LetterAttachments(f), (QStringList{first, third}));
    core::WriteLog(QStringLiteral("Вход"));
    writeFile(QStringLiteral("logger_backup"), "old");
    // Once the action log exists and a backup file sits beside it, both follow the chosen files,
    // the backup first.
    EXPECT_EQ(support::LetterAttachments(f),
              (QStringList{first, third, core::ActionLogBackupPath(), core::ActionLogPath()}));
    // A journal that is a link to a file outside stays out of the letter.
    ASSERT_TRUE(QFile::remove(core::ActionLogBackupPath()));
    ASSERT_TRUE(QFile::link(first, core::ActionLogBackupPath()));
    EXPECT_EQ(support::LetterAttachments(f), (QStringList{first, third, core::ActionLogPath()}));
    // With no chosen files there is nothing to be missing, whatever the logs are.
    f.attachmentPaths = {};
    EXPECT_FALSE(support::HasMissingAttachments(f));
}

// Only success is reported as information and closes the window. A failed connection shows its
// message before the status, and every other failure shows the status first. An unreadable
// attachment gets the same opening text as a general failure.
TEST(SupportLetter, ResultReports) {
    struct Case {
        long result;
        QString start;
        bool information, statusFirst, closes;
    };
    const Case cases[] = {
        {support::SendSucceeded, QStringLiteral("Сообщение успешно отправлено. Ждите ответа"), true,
         false, true},
        {support::SendConnectionFailed,
         QStringLiteral("При отправке сообщения произошла ошибка. Проверьте"), false, false, false},
        {support::SendMessageRefused, QStringLiteral("Превышен лимит отправок"), false, true,
         false},
        {support::SendLoginRefused, QStringLiteral("SMTP сервер ответил отказом"), false, true,
         false},
        {support::SendAttachmentUnreadable, QStringLiteral("Произошел сбой при отправке."), false,
         true, false},
        {support::SendFailed, QStringLiteral("Произошел сбой при отправке."), false, true, false},
    };
    for (const Case& c : cases) {
        const support::ResultReport r = support::ReportForResult(c.result);
        EXPECT_TRUE(r.message.startsWith(c.start)) << r.message.toStdString();
        EXPECT_EQ(r.information, c.information);
        EXPECT_EQ(r.statusBeforeMessage, c.statusFirst);
        EXPECT_EQ(r.closesWindow, c.closes);
        EXPECT_EQ(r.status, c.closes ? QStringLiteral("Сообщение успешно отправлено")
                                     : QStringLiteral("При отправке сообщения произошла ошибка"));
    }
}

class LetterWindowTest : public SupportTest {
protected:
    // Window tests are skipped when no test certificate could be made, since the account set below
    // names that certificate file as its CA file.
    void SetUp() override {
        SupportTest::SetUp();
        if (TestCertificate::get().certificateFile.isEmpty())
            GTEST_SKIP() << "the openssl tool is needed to make the test certificate";
    }
    // Stores an account aimed at the loopback server on the given port, with a 5-second connect
    // timeout and a fixed support mailbox.
    void configure(quint16 port) {
        support::SupportMailSettings s;
        s.account.server = QStringLiteral("127.0.0.1");
        s.account.port = port;
        s.account.user = QStringLiteral("letters@example.test");
        s.account.password = QStringLiteral("почтовый пароль");
        s.account.caFile = TestCertificate::get().certificateFile;
        s.account.connectTimeoutSeconds = 5;
        s.supportMailbox = QStringLiteral("support@example.test");
        support::SaveSupportMailSettings(s);
    }
    // Returns a shown window with the name, an e-mail contact, the login and the message filled
    // in. Each test then breaks or changes only the field it is about.
    std::unique_ptr<support::frmTPmail> filled() {
        auto w = std::make_unique<support::frmTPmail>();
        w->show();
        w->Text4->setText(QStringLiteral("Иванова Мария Петровна"));
        w->Text5->setText(QStringLiteral("maria@school12.ru"));
        w->Text6->setText(QStringLiteral("school12"));
        w->Text2->setPlainText(QStringLiteral("Не печатается меню-требование №3."));
        return w;
    }
    void send(support::frmTPmail& w) { w.Ok->click(); }
};

// Remembered user settings fill the window. A mailOrTelTPmail value of "1" selects the second
// option, the phone, and relabels the contact field.
TEST_F(LetterWindowTest, LoadsRememberedFields) {
    setSetting(SectionSettings, QStringLiteral("Логин"), QStringLiteral("school12"));
    setSetting(SectionUser, QStringLiteral("mailTPNaim"), QStringLiteral("Петров П. П."));
    setSetting(SectionUser, QStringLiteral("mailTPmail"), QStringLiteral("8(900)123-45-67"));
    setSetting(SectionUser, QStringLiteral("mailOrTelTPmail"), QStringLiteral("1"));
    support::frmTPmail w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Письмо в техническую поддержку"));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("Снедара"));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("Петров П. П."));
    EXPECT_TRUE(w.Option1[1]->isChecked());
    EXPECT_EQ(w.Label5->text(), QStringLiteral("! Телефон для обратной связи"));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("8(900)123-45-67"));
    EXPECT_EQ(w.Text6->text(), QStringLiteral("school12"));
    EXPECT_EQ(w.Label6->text(), QStringLiteral("! Логин для входа на сайт https://snedara.ru"));
    // Switching to e-mail changes only the label; the typed contact stays.
    w.Option1[0]->setChecked(true);
    EXPECT_EQ(w.Label5->text(), QStringLiteral("! Эл. почта для обратной связи"));
    EXPECT_EQ(w.Text5->text(), QStringLiteral("8(900)123-45-67"));
    // A remembered login in the user section takes precedence over the one in the settings
    // section.
    setSetting(SectionUser, QStringLiteral("mailTPlogin"), QStringLiteral("другой"));
    EXPECT_EQ(support::frmTPmail().Text6->text(), QStringLiteral("другой"));
}

TEST_F(LetterWindowTest, ChecksStopTheSendingInOrder) {
    LoopbackSmtpServer server;
    configure(server.port());
    struct Case {
        const char* name;
        std::function<void(support::frmTPmail&)> change;
        QString message;
        QString focus;
    };
    // The cases follow the order the checks run in. The name case also empties the message, which
    // shows the name is checked first. A field of blanks counts as empty.
    const Case cases[] = {
        {"subject of blanks", [](auto& w) { w.Text1->setText(QStringLiteral("   ")); },
         QStringLiteral("Необходимо обязательно заполнить поле \"! Тема сообщения\"."),
         QStringLiteral("Text1")},
        {"name",
         [](auto& w) {
             w.Text4->clear();
             w.Text2->clear();
         },
         QStringLiteral("Необходимо обязательно заполнить поле \"! Ваши фамилия, имя, отчество\"."),
         QStringLiteral("Text4")},
        {"phone contact",
         [](auto& w) {
             w.Option1[1]->setChecked(true);
             w.Text5->setText(QStringLiteral(" "));
         },
         QStringLiteral("Необходимо обязательно заполнить поле \"! Телефон для обратной связи\"."),
         QStringLiteral("Text5")},
        {"login", [](auto& w) { w.Text6->clear(); },
         QStringLiteral("Необходимо обязательно заполнить поле \"! Логин для входа на сайт "
                        "https://snedara.ru\"."),
         QStringLiteral("Text6")},
        {"message", [](auto& w) { w.Text2->setPlainText(QStringLiteral("  ")); },
         QStringLiteral("Необходимо обязательно заполнить поле \"! Текст сообщения\"."),
         QStringLiteral("Text2")},
        {"e-mail", [](auto& w) { w.Text5->setText(QStringLiteral("maria@school12.r")); },
         QStringLiteral("Сообщение не отправлено. Введенная электронная почта некорректна. "
                        "maria@school12.r: Суффикс слишком короткий!"),
         QStringLiteral("Text5")},
        {"phone",
         [](auto& w) {
             w.Option1[1]->setChecked(true);
             w.Text5->setText(QStringLiteral("+7 900 123"));
         },
         QStringLiteral("Сообщение не отправлено. Введенный номер телефона некорректен. "),
         QStringLiteral("Text5")},
    };
    // Each case uses a fresh filled window. It expects exactly one warning, focus moved to the
    // offending field, and the window left open.
    for (const Case& c : cases) {
        prompts->clear();
        auto w = filled();
        c.change(*w);
        send(*w);
        ASSERT_EQ(prompts->messages().size(), 1u) << c.name;
        EXPECT_EQ(prompts->messages()[0].text, c.message) << c.name;
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning) << c.name;
        EXPECT_EQ(w->focusWidget()->objectName(), c.focus) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name;
    }
    // No failed check let a connection reach the server.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(LetterWindowTest, LetterReachesSupportWithTheLogs) {
    LoopbackSmtpServer server;
    configure(server.port());
    core::WriteLog(QStringLiteral("Открыто главное окно"));
    writeFile(QStringLiteral("logger_backup"), "старый журнал");
    const QString act = writeFile(QStringLiteral("Документы/Акт №5.xlsx"), "PK\x03\x04 данные");
    const QString gone = writeFile(QStringLiteral("Документы/удален.txt"), "x");

    auto w = filled();
    // The fake file dialog hands out these answers in turn: row 0 gets the act, and row 2 gets the
    // file that is deleted just below.
    chosenFiles = {act, gone};
    w->Command1[0]->click();
    w->Command1[2]->click();
    // The row shows only the file name. The full path is kept, and the file's folder is remembered
    // in frmMAILFile for the next dialog.
    EXPECT_EQ(w->Text3[0]->text(), QStringLiteral("Акт №5.xlsx"));
    EXPECT_EQ(w->attachmentPaths()[0], act);
    EXPECT_EQ(setting(SectionUser, QStringLiteral("frmMAILFile")),
              data.file(QStringLiteral("Документы")));
    // Removing the file after it was chosen makes the missing-attachment question come up at send
    // time.
    QFile::remove(gone);

    prompts->queueAnswer(prompt::Answer::Yes); // send without the missing file
    send(*w);
    // The missing-file question comes first, then the success notice.
    ASSERT_GE(prompts->messages().size(), 2u);
    EXPECT_EQ(prompts->messages()[0].text,
              QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем компьютере. "
                             "Продолжить отправку без них?"));
    EXPECT_EQ(prompts->messages()[0].defaultButton, prompt::Answer::Yes);
    EXPECT_EQ(prompts->messages()[1].icon, prompt::Icon::Information);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // One status before sending and one on success, each text prefixed with a number and a colon.
    EXPECT_EQ(
        statusTexts,
        (QStringList{QStringLiteral("1:Подождите, идет отправка письма в техническую поддержку"),
                     QStringLiteral("2:Сообщение успешно отправлено")}));

    const auto letters = server.letters();
    ASSERT_EQ(letters.size(), 1u);
    EXPECT_EQ(letters[0].user, QStringLiteral("letters@example.test"));
    EXPECT_EQ(letters[0].password, QStringLiteral("почтовый пароль"));
    // The recipient is the saved support mailbox, in angle brackets as the server received it.
    EXPECT_EQ(letters[0].recipients, QStringList{QStringLiteral("<support@example.test>")});
    const ReceivedMail mail = ReceivedMail::parse(letters[0].data);
    EXPECT_EQ(decodeHeaderText(mail.headers.value("subject")), QStringLiteral("Снедара"));
    // The body plus three attachments, in order: the chosen file, the log backup, then the log.
    ASSERT_EQ(mail.parts.size(), 4u);
    // "№" has no place in KOI8-R: the body goes in UTF-8.
    EXPECT_EQ(mail.parts[0].headers.value("content-type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(
        QString::fromUtf8(mail.parts[0].content)
            .endsWith(QStringLiteral("Текст сообщения: \r\nНе печатается меню-требование №3.")));
    const QString names[] = {QStringLiteral("Акт №5.xlsx"), QStringLiteral("logger_backup"),
                             QStringLiteral("logger")};
    for (std::size_t i = 0; i < 3; ++i) {
        const QByteArray d = mail.parts[i + 1].headers.value("content-disposition");
        const qsizetype s = d.indexOf("filename=\"") + 10;
        // Each name is cut from the quoted filename parameter and decoded, so the act's non-Latin
        // name must come through intact.
        EXPECT_EQ(decodeHeaderText(d.mid(s, d.indexOf('"', s) - s)), names[i]);
    }
    // The attachment's bytes arrive unchanged.
    EXPECT_EQ(mail.parts[1].content, QByteArray("PK\x03\x04 данные"));
    // The attached log already holds the entry made for this sending.
    EXPECT_TRUE(mail.parts[3].content.contains("Отправка письма в ТП"));

    // Success saves the name and the contact mode, 0 for e-mail.
    EXPECT_EQ(setting(SectionUser, QStringLiteral("mailTPNaim")),
              QStringLiteral("Иванова Мария Петровна"));
    EXPECT_EQ(setting(SectionUser, QStringLiteral("mailOrTelTPmail")), QStringLiteral("0"));
}

// For each server refusal the window stays open with both buttons enabled and the message intact,
// and the fields are still saved. Refusing the message and refusing the sender give the same
// warning.
TEST_F(LetterWindowTest, FailuresKeepTheWindowAndTheFields) {
    struct Case {
        Behaviour behaviour;
        QString message;
        bool statusFirst;
    };
    const Case cases[] = {
        {Behaviour::DropAfterHandshake,
         QStringLiteral("При отправке сообщения произошла ошибка. Проверьте интернет соединение "
                        "или повторите попытку позже."),
         false},
        {Behaviour::RefuseMessage,
         QStringLiteral(
             "Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже."),
         true},
        {Behaviour::RefuseSender,
         QStringLiteral(
             "Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже."),
         true},
        {Behaviour::RefuseLogin, QStringLiteral("SMTP сервер ответил отказом"), true},
    };
    for (const Case& c : cases) {
        LoopbackSmtpServer server(c.behaviour);
        configure(server.port());
        prompts->clear();
        statusTexts.clear();
        // The saved name is removed first, so the later check shows the failed attempt saved it
        // again.
        settings::DeleteSetting(SectionUser, QStringLiteral("mailTPNaim"));
        auto w = filled();
        w->Option1[1]->setChecked(true);
        w->Text5->setText(QStringLiteral("89001234567"));
        send(*w);
        ASSERT_EQ(prompts->messages().size(), 1u) << int(c.behaviour);
        EXPECT_EQ(prompts->messages()[0].text, c.message);
        EXPECT_EQ(prompts->messages()[0].icon, prompt::Icon::Warning);
        // The number before the colon is 0 when the status goes before the message and 1
        // otherwise.
        EXPECT_EQ(statusTexts.last(), QStringLiteral("%1:При отправке сообщения произошла ошибка")
                                          .arg(c.statusFirst ? 0 : 1));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Ok->isEnabled());
        EXPECT_TRUE(w->Cancel->isEnabled());
        EXPECT_EQ(w->Text2->toPlainText(), QStringLiteral("Не печатается меню-требование №3."));
        EXPECT_EQ(setting(SectionUser, QStringLiteral("mailTPNaim")),
                  QStringLiteral("Иванова Мария Петровна"));
        EXPECT_EQ(setting(SectionUser, QStringLiteral("mailOrTelTPmail")), QStringLiteral("1"));
        // A new window reloads the phone number saved by the failed attempt.
        EXPECT_EQ(support::frmTPmail().Text5->text(), QStringLiteral("89001234567"));
    }
}

// With no account configured, the letter is refused with one message, yet the e-mail contact is
// already saved.
TEST_F(LetterWindowTest, WithoutAnAccountNothingIsSent) {
    auto w = filled();
    send(*w);
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_TRUE(prompts->messages()[0].text.startsWith(
        QStringLiteral("Отправка писем в техническую поддержку не настроена")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(setting(SectionUser, QStringLiteral("mailTPmail")),
              QStringLiteral("maria@school12.ru"));
}

TEST_F(LetterWindowTest, UnreadableAttachmentStopsBeforeConnecting) {
    LoopbackSmtpServer server;
    configure(server.port());
    QDir().mkpath(data.file(QStringLiteral("Документы")));
    // A folder cannot be read as an attachment, so Send_Mail gives up before connecting, even
    // though the first file is readable.
    const support::SendReport report = support::Send_Mail(
        support::ReadSupportMailSettings(), QStringLiteral("support@example.test"),
        QStringLiteral("Тема"), QStringLiteral("Текст"),
        {writeFile(QStringLiteral("ok.txt"), "1"), data.file(QStringLiteral("Документы"))});
    EXPECT_EQ(report.result, support::SendAttachmentUnreadable);
    EXPECT_EQ(server.connections(), 0);
    // With no attachments at all, the same account sends successfully.
    EXPECT_EQ(support::Send_Mail(support::ReadSupportMailSettings(),
                                 QStringLiteral("support@example.test"), QStringLiteral("Тема"),
                                 QStringLiteral("Текст"), {})
                  .result,
              support::SendSucceeded);
}

TEST_F(LetterWindowTest, AttachmentRows) {
    support::frmTPmail w;
    const QString file = writeFile(QStringLiteral("Документы/меню.xlsx"), "1");
    // The dialog answers in turn: a file, a cancel (nullopt), then a blank name.
    chosenFiles = {file, std::nullopt, QStringLiteral("  ")};
    w.Command1[1]->click();
    // The dialog gets the window title, the starting folder and the filter joined by '|'. The
    // first one starts in the data folder.
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Письмо в техническую поддержку|") +
                                       data.path() + QStringLiteral("|Все файлы (*)")});
    w.Command1[1]->click(); // cancelled: the row keeps its file
    EXPECT_EQ(w.attachmentPaths()[1], file);
    // After a file has been chosen, the next dialog starts in that file's folder.
    EXPECT_TRUE(fileDialogs.last().contains(data.file(QStringLiteral("Документы"))));
    w.Command1[1]->click(); // a blank name clears the row
    EXPECT_EQ(w.attachmentPaths()[1], QString());
    EXPECT_EQ(w.Text3[1]->text(), QString());

    // Clearing a row asks first only when the row holds a file. No is the default answer, so the
    // file stays until a Yes is queued.
    w.Command2[0]->click(); // an empty row asks nothing
    EXPECT_TRUE(prompts->messages().empty());
    chosenFiles = {file};
    w.Command1[0]->click();
    w.Command2[0]->click(); // the default answer is No
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_EQ(prompts->messages()[0].text, QStringLiteral("Очистить поле?"));
    EXPECT_EQ(prompts->messages()[0].defaultButton, prompt::Answer::No);
    EXPECT_EQ(w.attachmentPaths()[0], file);
    prompts->queueAnswer(prompt::Answer::Yes);
    w.Command2[0]->click();
    EXPECT_EQ(w.attachmentPaths()[0], QString());
    EXPECT_EQ(w.Text3[0]->text(), QString());
}

// Enter moves focus through the fields in this order and stays on Cancel at the end. It neither
// sends nor closes.
TEST_F(LetterWindowTest, Keys) {
    auto w = filled();
    QApplication::setActiveWindow(w.get());
    w->Text1->setFocus();
    const QStringList order = {
        QStringLiteral("Text4"), QStringLiteral("Option1(0)"), QStringLiteral("Option1(1)"),
        QStringLiteral("Text5"), QStringLiteral("Text6"),      QStringLiteral("Text2"),
        QStringLiteral("Ok"),    QStringLiteral("Cancel"),     QStringLiteral("Cancel")};
    for (const QString& next : order) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w->focusWidget()->objectName(), next);
    }
    EXPECT_TRUE(w->isVisible()) << "Enter on the buttons neither sends nor closes";
    EXPECT_TRUE(prompts->messages().empty());

    // Ctrl+Enter sends from any field but the message.
    w->Text1->clear();
    // The subject is cleared first, so any send shows up as the subject warning; the message field
    // is tried before the login field.
    w->Text2->setFocus();
    QTest::keyClick(w->Text2, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(prompts->messages().empty());
    w->Text6->setFocus();
    QTest::keyClick(w->Text6, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(prompts->messages().size(), 1u);
    EXPECT_TRUE(prompts->messages()[0].text.contains(QStringLiteral("! Тема сообщения")));

    // Escape closes the window with a Rejected result.
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

} // namespace
