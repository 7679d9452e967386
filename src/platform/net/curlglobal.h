#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace net {

using CurlHandle = std::unique_ptr<CURL, void (*)(CURL*)>;
// A new transfer handle, the library's process-wide set-up made first (once, for every
// thread); empty when none can be made.
CurlHandle newCurlHandle();
// The options every web request of the program shares: the address, HTTP or HTTPS with
// certificates verified, redirects (at most five) only to the protocols given, no signals,
// the time limit in seconds (at least one), our user agent and the buffer of the library's
// own description of a failure.
void setWebRequestOptions(CURL* handle, const QByteArray& url, const char* redirectProtocols,
                          int timeoutSeconds, char* errorBuffer);
// Why a transfer could not even begin.
QString noHandleText();
// A failure of a transfer in the program's words, with the library's own description.
QString describeCurlError(CURLcode code, const char* detail);

} // namespace net
