#pragma once

#include <QString>

// Saving a file from a web address.
namespace net {

struct DownloadResult {
    bool ok = false;
    int status = 0; // the server's status code, 0 when none came
    QString error;  // why it failed, in the program's words
};

// Saves what the address serves into the file: written under a temporary name beside it
// and renamed into place only once it has come whole with status 200, so that a broken transfer
// never leaves a half file under the real name. Only HTTPS is spoken, redirects included, and
// certificates are verified (against caFile in place of the system's authorities when given).
// Waits at most timeoutSeconds in all. Blocks its thread.
DownloadResult downloadToFile(const QString& address, const QString& file, int timeoutSeconds,
                              const QString& caFile = {});

} // namespace net
