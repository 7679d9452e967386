/*
 * Provides loopback HTTP(S) and SMTP-over-TLS servers for tests, plus helpers that take apart a
 * received letter. Each server runs on its own QThread, where a context object owns the listening
 * socket and every client socket. Setup and teardown are pushed onto that thread with blocking
 * calls. The test thread and the server thread share a State object: test-side getters and setters
 * lock its mutex, and the server thread locks the same mutex when it counts requests or stores
 * letters. Both servers take their key and certificate from one self-signed certificate, made once
 * by the openssl command line tool.
 */
#include "loopbackservers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

// Runs a piece of work on the server's thread and waits for it.
template <class F> void onThread(QObject* context, F work) {
    // BlockingQueuedConnection makes the caller wait until the work has run on the context's
    // thread, so the caller's locals can be captured by reference; calling this from that same
    // thread would deadlock.
    QMetaObject::invokeMethod(context, std::move(work), Qt::BlockingQueuedConnection);
}

// Starts the thread with a context object living on it; answers the object.
QObject* startThread(QThread& thread) {
    thread.start();
    // The object is created here and then moved, so its queued calls and the signals of its
    // children are handled by the thread's event loop.
    auto* context = new QObject;
    context->moveToThread(&thread);
    return context;
}

void stopThread(QThread& thread, QObject* context) {
    // Deleting the context on its own thread also destroys the server and sockets parented to it,
    // so they are torn down by the thread they live on before the loop stops.
    onThread(context, [context] { delete context; });
    thread.quit();
    thread.wait();
}

} // namespace

// ---- certificate ----

const TestCertificate& TestCertificate::get() {
    // The function-local statics are built once, on first call, and the folder keeps the PEM files
    // for the life of the process.
    static QTemporaryDir folder;
    static const TestCertificate made = [] {
        TestCertificate c;
        const QString cert = QDir(folder.path()).filePath(QStringLiteral("cert.pem"));
        const QString key = QDir(folder.path()).filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // If openssl is missing, runs past 30 seconds or fails, both paths stay empty; every later
        // call returns that same empty result.
        if (openssl.waitForFinished(30000) && openssl.exitCode() == 0 && QFile::exists(cert)) {
            c.certificateFile = cert;
            c.keyFile = key;
        }
        return c;
    }();
    return made;
}

// The results of the opens are not checked, so empty or missing paths simply give empty PEM data.
QSslConfiguration TestCertificate::serverConfiguration() const {
    QFile certFile(certificateFile);
    QFile key(keyFile);
    certFile.open(QIODevice::ReadOnly);
    key.open(QIODevice::ReadOnly);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
    // VerifyNone means the server never asks a client for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

// ---- HTTP ----

struct LoopbackHttpServer::State {
    // Guards routes and requests, which the test thread and the server thread both touch; it is
    // mutable so the const requests() can lock it.
    mutable std::mutex mutex;
    QMap<QString, Reply> routes;
    int requests = 0;
    QObject* context = nullptr;
};

LoopbackHttpServer::LoopbackHttpServer(bool secure)
    : m_state(std::make_shared<State>()), m_secure(secure) {
    QObject* context = startThread(m_thread);
    m_state->context = context;
    auto state = m_state;
    quint16 port = 0;
    // Capturing port by reference works only because onThread blocks until this lambda has
    // returned.
    onThread(context, [context, state, secure, &port] {
        QTcpServer* server = nullptr;
        if (secure) {
            auto* tls = new QSslServer(context);
            tls->setSslConfiguration(TestCertificate::get().serverConfiguration());
            server = tls;
        } else {
            server = new QTcpServer(context);
        }
        // Port 0 lets the system pick a free port; the chosen port is read back on the next line.
        server->listen(QHostAddress::LocalHost, 0);
        port = server->serverPort();
        // A TLS connection is pending only once its handshake is done.
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [server, state] {
            // Drains every connection that is ready, because one signal can stand for several
            // pending sockets.
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                // Each connection gets its own buffer, which the readyRead handler keeps alive,
                // because a request can arrive over several reads.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, state] {
                    *buffer += socket->readAll();
                    // Only the request line and headers are awaited; a request body is never read.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The path is the second word of the request line, so "GET /a?b=1 HTTP/1.1"
                    // looks up "/a?b=1"; a query string must therefore be part of the route key.
                    const QList<QByteArray> words =
                        buffer->left(buffer->indexOf("\r\n")).split(' ');
                    const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
                    buffer->clear();
                    Reply reply;
                    {
                        std::lock_guard lock(state->mutex);
                        ++state->requests;
                        // The count is raised for every complete request, including 404s, drops
                        // and stalls; an unknown path gets a 404 text/plain reply with both
                        // trailing flags false.
                        reply = state->routes.value(path,
                                                    Reply{404, "text/plain", "нет", false, false});
                    }
                    if (reply.drop) {
                        // The client sees the connection cut off with no response at all.
                        socket->abort();
                        return;
                    }
                    // The socket stays open and silent, so the client waits until its own timeout.
                    if (reply.stall)
                        return;
                    // The reason phrase is always "X"; for example, status 200 gives "HTTP/1.1 200
                    // X".
                    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                    answer += "Content-Type: " + reply.contentType + "\r\n";
                    answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                    answer += "Connection: close\r\n\r\n" + reply.body;
                    socket->write(answer);
                    // The Connection: close header and this disconnect make each socket serve a
                    // single request.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    });
    m_port = port;
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Deleting the context removes the server and any open sockets, then the thread is stopped and
    // joined.
    stopThread(m_thread, m_state->context);
}

void LoopbackHttpServer::route(const QString& path, const Reply& reply) {
    std::lock_guard lock(m_state->mutex);
    // insert replaces any reply already routed for the same path, and may be called while the
    // server is running.
    m_state->routes.insert(path, reply);
}

QString LoopbackHttpServer::url(const QString& path) const {
    return (m_secure ? QStringLiteral("https") : QStringLiteral("http")) +
           QStringLiteral("://127.0.0.1:%1%2").arg(m_port).arg(path);
}

int LoopbackHttpServer::requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

// ---- SMTP ----

struct LoopbackSmtpServer::State {
    mutable std::mutex mutex;
    std::vector<Letter> letters;
    int connections = 0;
    // Set in the constructor before the server thread starts and never changed afterwards, so the
    // server thread reads it without locking.
    Behaviour behaviour = Behaviour::Accept;
    QObject* context = nullptr;
};

namespace {

// One conversation with a client.
struct Session {
    // Command reads single lines, AuthPlain expects the base64 credentials after a 334 prompt, and
    // Data collects the message up to its lone-dot terminator.
    enum class Phase { Command, AuthPlain, Data };
    Phase phase = Phase::Command;
    QByteArray buffer;
    // Collects sender, recipients and credentials across commands, and is copied into the stored
    // letters when DATA ends.
    LoopbackSmtpServer::Letter letter;
};

} // namespace

LoopbackSmtpServer::LoopbackSmtpServer(Behaviour behaviour) : m_state(std::make_shared<State>()) {
    m_state->behaviour = behaviour;
    QObject* context = startThread(m_thread);
    m_state->context = context;
    auto state = m_state;
    quint16 port = 0;
    onThread(context, [context, state, &port] {
        // The server speaks TLS from the first byte; no STARTTLS is offered.
        const QSslConfiguration configuration = TestCertificate::get().serverConfiguration();
        auto* server = new QSslServer(context);
        server->setSslConfiguration(configuration);
        server->listen(QHostAddress::LocalHost, 0);
        port = server->serverPort();
        QObject::connect(server, &QSslServer::pendingConnectionAvailable, server, [server, state] {
            while (auto* socket = qobject_cast<QSslSocket*>(server->nextPendingConnection())) {
                QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
                {
                    std::lock_guard lock(state->mutex);
                    // Every connection is counted, including those dropped by DropAfterHandshake.
                    ++state->connections;
                }
                if (state->behaviour == Behaviour::DropAfterHandshake) {
                    // The connection only becomes pending after its TLS handshake, so this closes
                    // it after the handshake but before any greeting.
                    socket->abort();
                    continue;
                }
                socket->write("220 loopback ESMTP\r\n");
                auto session = std::make_shared<Session>();
                QObject::connect(socket, &QSslSocket::readyRead, socket, [socket, session, state] {
                    session->buffer += socket->readAll();
                    auto reply = [socket](const char* line) { socket->write(line); };
                    // A single read can hold several pipelined commands, so the loop keeps going
                    // until no complete line or message is left in the buffer.
                    for (;;) {
                        if (session->phase == Session::Phase::Data) {
                            const qsizetype end = session->buffer.indexOf("\r\n.\r\n");
                            if (end < 0)
                                return;
                            // The final CRLF of the last line is kept: for "Hi\r\n.\r\n", end is
                            // 2, so data becomes "Hi\r\n" and all 7 bytes are removed.
                            QByteArray data = session->buffer.left(end + 2);
                            session->buffer.remove(0, end + 5);
                            // Reverses dot-stuffing, so a line sent as "..x" is stored as ".x".
                            data.replace("\r\n..", "\r\n.");
                            session->letter.data = data;
                            session->phase = Session::Phase::Command;
                            if (state->behaviour == Behaviour::RefuseMessage) {
                                // The letter is not stored and the session returns to command
                                // mode, so the client may try again on the same connection.
                                reply("554 5.7.1 too many letters\r\n");
                                continue;
                            }
                            {
                                std::lock_guard lock(state->mutex);
                                state->letters.push_back(session->letter);
                            }
                            reply("250 2.0.0 queued\r\n");
                            // After acknowledging, the connection is closed; anything still in the
                            // buffer is dropped.
                            if (state->behaviour == Behaviour::AcceptThenDrop) {
                                socket->flush();
                                socket->disconnectFromHost();
                                return;
                            }
                            continue;
                        }
                        const qsizetype eol = session->buffer.indexOf("\r\n");
                        if (eol < 0)
                            return;
                        const QByteArray line = session->buffer.left(eol);
                        session->buffer.remove(0, eol + 2);
                        // Commands are matched in upper case, while their arguments are taken from
                        // the line as sent.
                        const QByteArray upper = line.toUpper();
                        // AUTH PLAIN carries base64 of "authzid NUL user NUL password", so a
                        // payload of "\0bob\0pw" gives user "bob" and password "pw". The
                        // credentials are recorded even when the login is refused.
                        auto login = [&](const QByteArray& encoded) {
                            const QList<QByteArray> parts =
                                QByteArray::fromBase64(encoded).split('\0');
                            session->letter.user =
                                parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
                            session->letter.password =
                                parts.size() > 2 ? QString::fromUtf8(parts[2]) : QString();
                            session->phase = Session::Phase::Command;
                            // A refused login does not stop the session; later commands are still
                            // accepted.
                            reply(state->behaviour == Behaviour::RefuseLogin
                                      ? "535 5.7.8 refused\r\n"
                                      : "235 2.7.0 accepted\r\n");
                        };
                        if (session->phase == Session::Phase::AuthPlain) {
                            login(line);
                        } else if (upper.startsWith("EHLO")) {
                            // The multi-line EHLO reply advertises AUTH PLAIN as the only
                            // extension.
                            reply("250-loopback\r\n250 AUTH PLAIN\r\n");
                        } else if (upper.startsWith("AUTH PLAIN")) {
                            // "AUTH PLAIN" is 10 characters long; with no inline payload the
                            // server sends an empty 334 challenge and treats the next line as the
                            // credentials.
                            const QByteArray rest = line.mid(10).trimmed();
                            if (rest.isEmpty()) {
                                session->phase = Session::Phase::AuthPlain;
                                reply("334 \r\n");
                            } else {
                                login(rest);
                            }
                        } else if (upper.startsWith("MAIL FROM:")) {
                            // The argument is kept as sent, so "MAIL FROM:<a@b>" stores "<a@b>".
                            // Recipients are cleared to begin a new letter, and the sender is
                            // recorded even under RefuseSender.
                            session->letter.from = QString::fromUtf8(line.mid(10).trimmed());
                            session->letter.recipients.clear();
                            reply(state->behaviour == Behaviour::RefuseSender
                                      ? "550 5.7.1 sender refused\r\n"
                                      : "250 2.1.0 ok\r\n");
                        } else if (upper.startsWith("RCPT TO:")) {
                            // "RCPT TO:" is 8 characters long; every recipient is accepted.
                            session->letter.recipients << QString::fromUtf8(line.mid(8).trimmed());
                            reply("250 2.1.5 ok\r\n");
                        } else if (upper == "DATA") {
                            session->phase = Session::Phase::Data;
                            reply("354 go on\r\n");
                        } else if (upper == "QUIT") {
                            reply("221 bye\r\n");
                            socket->flush();
                            socket->disconnectFromHost();
                            return;
                        } else {
                            // Any other command, such as HELO, RSET or NOOP, is answered 250 and
                            // has no effect on the letter.
                            reply("250 ok\r\n");
                        }
                    }
                });
            }
        });
    });
    m_port = port;
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    stopThread(m_thread, m_state->context);
}

std::vector<LoopbackSmtpServer::Letter> LoopbackSmtpServer::letters() const {
    std::lock_guard lock(m_state->mutex);
    // Returns a copy taken under the lock, so the test thread never reads the vector while the
    // server thread appends to it.
    return m_state->letters;
}

int LoopbackSmtpServer::connections() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->connections;
}

// ---- reading a letter ----

namespace {

// Lines are split on LF with any trailing CR removed. A line starting with space or tab is
// appended, whitespace included, to the previous header. Names are lower-cased, a repeated name
// keeps only its last value, and lines without a colon are skipped.
QMap<QByteArray, QByteArray> parseHeaders(const QByteArray& block) {
    QMap<QByteArray, QByteArray> headers;
    QByteArray name;
    for (const QByteArray& line : block.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.isEmpty())
            continue;
        if ((l.startsWith(' ') || l.startsWith('\t')) && !name.isEmpty()) {
            headers[name] += l;
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon < 0)
            continue;
        name = l.left(colon).trimmed().toLower();
        headers[name] = l.mid(colon + 1).trimmed();
    }
    return headers;
}

MailPart parsePart(const QByteArray& text) {
    MailPart part;
    const qsizetype split = text.indexOf("\r\n\r\n");
    // Without a blank line the whole text is taken as headers and the content is empty.
    part.headers = parseHeaders(split < 0 ? text : text.left(split));
    QByteArray content = split < 0 ? QByteArray() : text.mid(split + 4);
    // Only base64 is decoded, after its line breaks are removed; any other transfer encoding is
    // left as is.
    if (part.headers.value("content-transfer-encoding").toLower() == "base64")
        content = QByteArray::fromBase64(content.replace("\r\n", ""));
    part.content = content;
    return part;
}

} // namespace

ReceivedMail ReceivedMail::parse(const QByteArray& data) {
    ReceivedMail mail;
    const qsizetype split = data.indexOf("\r\n\r\n");
    mail.headers = parseHeaders(data.left(split));
    const QByteArray body = data.mid(split + 4);
    const QByteArray type = mail.headers.value("content-type");
    const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    // For "multipart/mixed; boundary=\"b1\"" the capture is "b1", which gives the delimiter "--b1"
    // below.
    const auto match = boundaryPattern.match(QString::fromLatin1(type));
    if (!type.toLower().startsWith("multipart/") || !match.hasMatch()) {
        // A single-part letter becomes one part built from the whole data, with its headers parsed
        // again.
        mail.parts.push_back(parsePart(data));
        return mail;
    }
    const QByteArray boundary = "--" + match.captured(1).toLatin1();
    const QList<QByteArray> chunks = ("\r\n" + body).split('\n');
    // Splits on whole boundary lines.
    QByteArray current;
    bool inside = false;
    for (const QByteArray& raw : chunks) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // "--b1" opens a part and "--b1--" closes the last one; text before the first delimiter or
        // after the closing one is ignored because inside is false there.
        if (line == boundary || line == boundary + "--") {
            if (inside)
                mail.parts.push_back(
                    parsePart(current.chopped(qMin<qsizetype>(2, current.size()))));
            current.clear();
            inside = line == boundary;
            continue;
        }
        if (inside)
            current += line + "\r\n";
    }
    return mail;
}

QString decodeHeaderText(const QByteArray& text) {
    // Only UTF-8 encoded words in the B (base64) form are recognised; the match ignores case.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="),
                                         QRegularExpression::CaseInsensitiveOption);
    QString source = QString::fromLatin1(text);
    if (!source.contains(QStringLiteral("=?")))
        return QString::fromUtf8(text);
    QByteArray bytes;
    auto it = word.globalMatch(source);
    // The decoded bytes of all encoded words are joined before UTF-8 decoding, so a character
    // split across two words comes out whole; text outside the encoded words is not kept.
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}
