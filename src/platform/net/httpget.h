#pragma once

#include <QByteArray>
#include <QString>

// Reading a text from a web address (HTTP or HTTPS, certificates verified).
namespace net {

struct HttpResult {
    bool ok = false;
    int status = 0;      // the server's status code, 0 when none came
    QByteArray body;     // the answer when ok
    QString contentType; // as the server named it
    QString error;       // why it failed, in the program's words
};

// Biggest answer taken; a longer one fails rather than fill the memory.
constexpr qsizetype MaxAnswerBytes = 8 * 1024 * 1024;

// Fetches the address, waiting at most timeoutSeconds (at least one second) in all.
// Redirects are followed between HTTP and HTTPS addresses only. Blocks its thread.
HttpResult httpGet(const QString& address, int timeoutSeconds);

} // namespace net
