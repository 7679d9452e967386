/*
 * Fetches an address into memory. The write callback appends each chunk to a Sink until
 * MaxAnswerBytes would be passed, and httpGet turns the curl code, the status and that limit into
 * an HttpResult.
 */
#include "net/httpget.h"

#include "net/curlglobal.h"

#include <memory>

namespace net {

namespace {

struct Sink {
    QByteArray body;
    bool tooLong = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // For example, with 8 MiB minus 10 bytes held, a 16-byte chunk sets tooLong and none of it is
    // kept.
    if (sink->body.size() + qsizetype(bytes) > MaxAnswerBytes) {
        sink->tooLong = true;
        return 0; // stops the transfer
    }
    sink->body.append(data, qsizetype(bytes));
    return bytes;
}

} // namespace

HttpResult httpGet(const QString& address, int timeoutSeconds) {
    HttpResult result;
    const CurlHandle curl = newCurlHandle();
    if (!curl) {
        result.error = noHandleText();
        return result;
    }
    const QByteArray url = address.trimmed().toUtf8();
    Sink sink;
    char detail[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    setWebRequestOptions(h, url, "http,https", timeoutSeconds, detail);
    // An empty string offers every encoding the library can decode; the callback sees decoded
    // bytes, so the limit counts those.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    char* type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        result.contentType = QString::fromLatin1(type);
    // This is checked before rc because the aborted transfer also reports a write error, whose
    // text would hide the real reason.
    if (sink.tooLong) {
        result.error = QStringLiteral("ответ сервера слишком велик");
    } else if (rc != CURLE_OK) {
        result.error = describeCurlError(rc, detail);
    } else if (status >= 400) {
        result.error = QStringLiteral("сервер ответил кодом %1").arg(status);
    } else {
        result.ok = true;
        result.body = std::move(sink.body);
    }
    return result;
}

} // namespace net
