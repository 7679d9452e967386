/*
 * Tests the HTTP getter, the mail text encoders and the SMTP sender against the loopback servers
 * declared in loopbackservers.h. The HTTP test maps paths to canned replies, then checks one good
 * answer and a table of failures by the start of each error text. The mail-text tests round-trip
 * header words and body charsets through the decoders. The SMTP tests share a fixture that builds
 * an account trusting the test certificate and a letter with three awkward attachments, then check
 * what the server received or how its behaviour maps to an outcome.
 */
#include "loopbackservers.h"

#include "net/httpget.h"
#include "net/smtp.h"

#include <QStringDecoder>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using Behaviour = LoopbackSmtpServer::Behaviour;

// A port on which nothing listens.
quint16 closedPort() {
    // Listening on port 0 lets the system choose a free port. The QTcpServer closes it in its
    // destructor when the function returns, so the number handed back names a port with no
    // listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

TEST(HttpGet, AnswersAndFailures) {
    LoopbackHttpServer server;
    server.route(QStringLiteral("/list"),
                 {200, "text/html", "<br><b>12.0.5</b> Новое", false, false});
    server.route(QStringLiteral("/gone"), {404, "text/plain", "нет", false, false});
    server.route(QStringLiteral("/drop"), {200, "", "", true, false});
    server.route(QStringLiteral("/stall"), {200, "", "", false, true});
    server.route(QStringLiteral("/to-ftp"), {302, "text/plain", "", false, false});

    // The second argument is the timeout given to httpGet. The good case and most failures use 5;
    // only the stalling route gets 1, so that case ends quickly.
    const net::HttpResult good = net::httpGet(server.url(QStringLiteral("/list")), 5);
    EXPECT_TRUE(good.ok) << good.error.toStdString();
    EXPECT_EQ(QString::fromUtf8(good.body), QStringLiteral("<br><b>12.0.5</b> Новое"));
    EXPECT_EQ(good.contentType, QStringLiteral("text/html"));

    struct Case {
        QString address;
        int timeout;
        QString errorStart;
    };
    // Each case gives only the start of the error text, so anything appended after it does not
    // break the match. The ftp and file schemes share one expected text.
    const Case cases[] = {
        {server.url(QStringLiteral("/gone")), 5, QStringLiteral("сервер ответил кодом 404")},
        {server.url(QStringLiteral("/drop")), 5, QStringLiteral("ошибка соединения")},
        {server.url(QStringLiteral("/stall")), 1, QStringLiteral("истекло время ожидания")},
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()), 5,
         QStringLiteral("сервер не отвечает")},
        {QStringLiteral("ftp://127.0.0.1/list"), 5, QStringLiteral("адрес указан неверно")},
        {QStringLiteral("file:///etc/passwd"), 5, QStringLiteral("адрес указан неверно")},
    };
    for (const Case& c : cases) {
        const net::HttpResult r = net::httpGet(c.address, c.timeout);
        EXPECT_FALSE(r.ok) << c.address.toStdString();
        EXPECT_TRUE(r.error.startsWith(c.errorStart))
            << c.address.toStdString() << ": " << r.error.toStdString();
        // A failure carries no body, not even the 404 whose route has one.
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST(MailText, HeaderWordsStayShortAndDecodeBack) {
    EXPECT_EQ(net::encodeHeaderText(QStringLiteral("Plain subject")), "Plain subject");
    const QString texts[] = {
        QStringLiteral("Снедара"),
        QStringLiteral("Не печатается меню-требование по форме 0504202 после обновления "
                       "справочника продуктов, просим помочь 🙏 срочно"),
        QStringLiteral("Отчёт.xlsx"),
    };
    for (const QString& text : texts) {
        const QByteArray encoded = net::encodeHeaderText(text);
        // Each folded line, trimmed of its fold whitespace, must stay within 75 characters, the
        // limit RFC 2047 sets for an encoded word. The long subject with an emoji forces several
        // lines and checks that splitting keeps the decoded text exact.
        for (const QByteArray& line : encoded.split('\n'))
            EXPECT_LE(line.trimmed().size(), 75) << line.constData();
        EXPECT_EQ(decodeHeaderText(encoded), text);
    }
}

TEST(MailText, BodyInKoi8UnlessItCannotBe) {
    struct Case {
        QString body;
        QByteArray charset;
    };
    // An ASCII-only body still goes as koi8-r. Text holding a character that koi8-r lacks, such as
    // № or €, goes as utf-8 as a whole.
    const Case cases[] = {
        {QStringLiteral("Программа: Снедара\r\nЁлка, ёж"), "koi8-r"},
        {QStringLiteral("Plain text only"), "koi8-r"},
        {QStringLiteral("Накладная №15 не проводится"), "utf-8"},
        {QStringLiteral("Цена 5 €"), "utf-8"},
    };
    for (const Case& c : cases) {
        const net::EncodedText encoded = net::encodeBody(c.body);
        EXPECT_EQ(encoded.charset, c.charset) << c.body.toStdString();
        QStringDecoder decoder(encoded.charset.constData());
        EXPECT_EQ(decoder.decode(encoded.bytes), c.body);
    }
}

class SmtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every SMTP test talks TLS with the test certificate, so without it the whole fixture is
        // skipped rather than failed.
        if (TestCertificate::get().certificateFile.isEmpty())
            GTEST_SKIP() << "the openssl tool is needed to make the test certificate";
    }
    net::SmtpAccount account(quint16 port) const {
        net::SmtpAccount a;
        a.server = QStringLiteral("127.0.0.1");
        a.port = port;
        a.user = QStringLiteral("sender@example.test");
        a.password = QStringLiteral("секрет pass");
        a.caFile = TestCertificate::get().certificateFile;
        a.connectTimeoutSeconds = 5;
        a.stallSeconds = 5;
        return a;
    }
    static net::MailMessage letter() {
        net::MailMessage m;
        m.from = QStringLiteral("sender@example.test");
        m.to = QStringLiteral("support@example.test");
        m.subject = QStringLiteral("Снедара: вопрос");
        m.body = QStringLiteral("Строка один\r\nСтрока два");
        m.attachments.push_back(
            {QStringLiteral("Акт списания.xlsx"), QByteArray("\x00\x01 bytes", 8)});
        m.attachments.push_back(
            {QStringLiteral("logger"), QByteArray("01.02.2025 (10:00:00): Вход")});
        m.attachments.push_back({QStringLiteral("menu \"final\".txt"), QByteArray("q")});
        return m;
    }
};

TEST_F(SmtpTest, LetterArrivesWhole) {
    LoopbackSmtpServer server;
    const net::SmtpResult result = net::sendMail(account(server.port()), letter());
    ASSERT_EQ(result.outcome, net::SmtpOutcome::Sent) << result.detail.toStdString();
    const auto letters = server.letters();
    ASSERT_EQ(letters.size(), 1u);
    const auto& got = letters.front();
    EXPECT_EQ(got.user, QStringLiteral("sender@example.test"));
    EXPECT_EQ(got.password, QStringLiteral("секрет pass"));
    EXPECT_EQ(got.from, QStringLiteral("<sender@example.test>"));
    EXPECT_EQ(got.recipients, QStringList{QStringLiteral("<support@example.test>")});

    const ReceivedMail mail = ReceivedMail::parse(got.data);
    EXPECT_EQ(decodeHeaderText(mail.headers.value("subject")), QStringLiteral("Снедара: вопрос"));
    EXPECT_EQ(mail.headers.value("to"), "support@example.test");
    // Four parts: the text body first, then the three attachments in the order they were added.
    ASSERT_EQ(mail.parts.size(), 4u);
    EXPECT_EQ(mail.parts[0].headers.value("content-type"), "text/plain; charset=koi8-r");
    EXPECT_EQ(QStringDecoder("KOI8-R").decode(mail.parts[0].content),
              QStringLiteral("Строка один\r\nСтрока два"));
    const QString names[] = {QStringLiteral("Акт списания.xlsx"), QStringLiteral("logger"),
                             QStringLiteral("menu \"final\".txt")};
    for (int i = 0; i < 3; ++i) {
        const MailPart& part = mail.parts[std::size_t(i) + 1];
        const QByteArray disposition = part.headers.value("content-disposition");
        // Adding 10 skips the ten characters of filename=" itself, and the value then runs to the
        // next quote. So the third name, which holds quotes, decodes back whole only if the
        // written value contains no raw quote mark.
        const qsizetype start = disposition.indexOf("filename=\"") + 10;
        EXPECT_EQ(decodeHeaderText(disposition.mid(start, disposition.indexOf('"', start) - start)),
                  names[i]);
        // A fresh letter() gives the same attachments, compared byte for byte after parse has
        // undone base64.
        EXPECT_EQ(part.content, letter().attachments[std::size_t(i)].content);
    }
}

// Each case gets its own server, so letters() counts only that case. AcceptThenDrop still counts
// as sent and keeps its letter because the 250 came before the connection closed, while the
// refusals keep none.
TEST_F(SmtpTest, ServerAnswersMapToOutcomes) {
    struct Case {
        Behaviour behaviour;
        net::SmtpOutcome outcome;
        std::size_t lettersKept;
    };
    const Case cases[] = {
        {Behaviour::RefuseLogin, net::SmtpOutcome::LoginRefused, 0},
        {Behaviour::RefuseSender, net::SmtpOutcome::MessageRefused, 0},
        {Behaviour::RefuseMessage, net::SmtpOutcome::MessageRefused, 0},
        {Behaviour::AcceptThenDrop, net::SmtpOutcome::Sent, 1},
        {Behaviour::DropAfterHandshake, net::SmtpOutcome::ConnectionFailed, 0},
    };
    for (const Case& c : cases) {
        LoopbackSmtpServer server(c.behaviour);
        const net::SmtpResult result = net::sendMail(account(server.port()), letter());
        EXPECT_EQ(result.outcome, c.outcome)
            << int(c.behaviour) << ": " << result.detail.toStdString();
        EXPECT_EQ(server.letters().size(), c.lettersKept) << int(c.behaviour);
    }
}

TEST_F(SmtpTest, NoConnectionWithoutTrustOrServer) {
    LoopbackSmtpServer server;
    net::SmtpAccount untrusted = account(server.port());
    untrusted.caFile.clear(); // the system's authorities do not know the test certificate
    EXPECT_EQ(net::sendMail(untrusted, letter()).outcome, net::SmtpOutcome::ConnectionFailed);

    net::SmtpAccount wrongName = account(server.port());
    wrongName.server = QStringLiteral("localhost"); // the certificate names 127.0.0.1 only
    EXPECT_EQ(net::sendMail(wrongName, letter()).outcome, net::SmtpOutcome::ConnectionFailed);

    EXPECT_EQ(net::sendMail(account(closedPort()), letter()).outcome,
              net::SmtpOutcome::ConnectionFailed);
    EXPECT_TRUE(server.letters().empty());
}

} // namespace
