#pragma once

#include <QByteArray>
#include <QMap>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>
#include <vector>

// Servers on 127.0.0.1 that tests start for the network code: an HTTP server, plain or over
// TLS, and an SMTP server speaking TLS from the start, each on its own thread, on a free port.

// A certificate and key for 127.0.0.1 made by the openssl tool into a temporary folder,
// once per test program; empty paths when it could not be made.
struct TestCertificate {
    QString certificateFile;
    QString keyFile;
    static const TestCertificate& get();
    // A server's TLS settings presenting this certificate.
    QSslConfiguration serverConfiguration() const;
};

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        bool drop = false;  // close the connection without an answer
        bool stall = false; // never answer
    };
    // Over TLS with the test certificate when secure (see TestCertificate), else plain.
    explicit LoopbackHttpServer(bool secure = false);
    ~LoopbackHttpServer();
    void route(const QString& path, const Reply& reply);
    QString url(const QString& path) const;
    int requests() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    QThread m_thread;
    quint16 m_port = 0;
    bool m_secure = false;
};

class LoopbackSmtpServer {
public:
    enum class Behaviour {
        Accept,
        RefuseLogin,        // 535 to the login
        RefuseSender,       // 550 to MAIL FROM
        RefuseMessage,      // 554 once the letter has come
        AcceptThenDrop,     // 250 to the letter, then the connection closes unasked
        DropAfterHandshake, // closes the connection before the greeting
    };
    struct Letter {
        QString user;
        QString password;
        QString from;
        QStringList recipients;
        QByteArray data; // the letter as sent, dot-stuffing removed
    };

    explicit LoopbackSmtpServer(Behaviour behaviour = Behaviour::Accept);
    ~LoopbackSmtpServer();
    quint16 port() const { return m_port; }
    std::vector<Letter> letters() const;
    int connections() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    QThread m_thread;
    quint16 m_port = 0;
};

// One MIME part of a received letter.
struct MailPart {
    QMap<QByteArray, QByteArray> headers; // names in lower case, folded lines joined
    QByteArray content;                   // decoded from base64 where so declared
};
// The top headers and the parts of a multipart letter (the whole body as one part when
// it is not multipart).
struct ReceivedMail {
    QMap<QByteArray, QByteArray> headers;
    std::vector<MailPart> parts;
    static ReceivedMail parse(const QByteArray& data);
};
// The text of a header in encoded words (RFC 2047) or a quoted parameter.
QString decodeHeaderText(const QByteArray& text);
