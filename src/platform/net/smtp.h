#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Sending one letter through an SMTP server over TLS from the start of the connection
// (port 465), with a login, the server's certificate verified.
namespace net {

struct SmtpAccount {
    QString server; // host name or address
    int port = 465;
    QString user;
    QString password;
    // Certificates trusted in place of the system's, when given.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // The transfer gives up when no byte moves for this long.
    int stallSeconds = 60;
};

struct MailAttachment {
    QString fileName; // as the receiver sees it, without a folder
    QByteArray content;
};

struct MailMessage {
    QString from;
    QString to;
    QString subject;
    QString body; // lines separated by CR LF
    std::vector<MailAttachment> attachments;
};

enum class SmtpOutcome {
    Sent,             // the server accepted the letter
    ConnectionFailed, // no connection, no TLS, or the connection broke
    LoginRefused,     // the server refused the account
    MessageRefused,   // the server refused the sender, the recipient or the letter
    Failed,           // anything else
};

struct SmtpResult {
    SmtpOutcome outcome = SmtpOutcome::Failed;
    int serverCode = 0; // the last reply code of the server, 0 when none came
    QString detail;     // the library's description, for the log
};

// Sends the letter; blocks its thread until the server has answered or the connection failed.
SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message);

// A header text as mail carries it: ASCII as it stands, anything else as UTF-8 encoded
// words of at most 75 characters, folded onto continuation lines.
QByteArray encodeHeaderText(const QString& text);

// The body in KOI8-R, or in UTF-8 when it holds a character KOI8-R lacks.
struct EncodedText {
    QByteArray bytes;
    QByteArray charset;
};
EncodedText encodeBody(const QString& body);

} // namespace net
