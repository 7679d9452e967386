#pragma once

#include <QString>

#include <curl/curl.h>

#include <memory>

namespace net {

using CurlHandle = std::unique_ptr<CURL, void (*)(CURL*)>;
// A new transfer handle, the library's process-wide set-up made first (once, for every
// thread); empty when none can be made.
CurlHandle newCurlHandle();
// Why a transfer could not even begin.
QString noHandleText();
// A failure of a transfer in the program's words, with the library's own description.
QString describeCurlError(CURLcode code, const char* detail);

} // namespace net
