#pragma once

#include "support/supportsettings.h"

#include <QString>
#include <QStringList>

#include <array>

// The letter to technical support apart from its window: the contact checks, the body, the
// attachments and the sending with its result numbers.
namespace support {

// Checks an e-mail text of one or more addresses separated by ";" (a ";" at the end is
// ignored). Every address is judged; the verdict and the reason (the address, ": " and
// why, or "" when accepted) are those of the last one. A text without any address leaves
// the reason as it was and answers false.
bool IsValidEmailAddress(const QString& text, QString& reason);
// A run of digits, optionally digits in parentheses, then seven digits written as
// "123-45-67" or together; on any line of the text.
bool IsValidPhoneNumber(const QString& text);

struct LetterFields {
    QString subject;  // as typed
    QString fullName; // as typed
    bool byPhone = false;
    QString contact;
    QString login;
    QString message; // lines as typed
    std::array<QString, 3> attachmentPaths;
};

// The body: the program and its version, the name, the login, the contact and the message,
// lines separated by CR LF.
QString LetterBody(const LetterFields& fields);
// Whether an attachment row names a file that is not there (any more).
bool HasMissingAttachments(const LetterFields& fields);
// The files to send: the rows' files that exist, then "logger_backup" and "logger" when
// they exist.
QStringList LetterAttachments(const LetterFields& fields);

// Result numbers of a sending attempt.
enum SendResult : long {
    SendSucceeded = 0,
    SendConnectionFailed = -2147220973,     // 0x80040213
    SendMessageRefused = -2147220975,       // 0x80040211
    SendLoginRefused = -2147220969,         // 0x80040217
    SendAttachmentUnreadable = -2147024864, // 0x80070020
    SendFailed = -2147467259,               // 0x80004005
};

struct SendReport {
    long result = SendFailed;
    QString detail; // for the action log
};

// Reads every attachment first (one that cannot be read stops the sending before any
// connection is made), then sends one letter through the support account. Blocks.
SendReport Send_Mail(const SupportMailSettings& settings, const QString& recipient,
                     const QString& subject, const QString& body, const QStringList& attachments);

// How the window reports a result.
struct ResultReport {
    QString message;
    bool information = false; // the information icon, else the exclamation
    QString status;           // the text of the status bar's first panel
    bool statusBeforeMessage = false;
    bool closesWindow = false;
};
ResultReport ReportForResult(long result);

} // namespace support
