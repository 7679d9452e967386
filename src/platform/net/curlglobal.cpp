/*
 * Shared libcurl set-up for the program's network code. A handle factory runs the library's global
 * initialisation once, one routine applies the common options to an easy handle, and failure codes
 * are turned into user-facing text. Callers create a handle, apply the options, add their own and
 * then perform.
 */
#include "net/curlglobal.h"

#include <mutex>

namespace net {

CurlHandle newCurlHandle() {
    static std::once_flag once;
    // call_once keeps the global set-up from running twice even when threads ask for handles at
    // the same moment.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return CurlHandle(curl_easy_init(), curl_easy_cleanup);
}

void setWebRequestOptions(CURL* h, const QByteArray& url, const char* redirectProtocols,
                          int timeoutSeconds, char* errorBuffer) {
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Zero or negative limits become one second, since a CURLOPT_TIMEOUT of 0 would mean no limit
    // at all.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(timeoutSeconds > 0 ? timeoutSeconds : 1));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "snedara");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
}

QString noHandleText() {
    return QStringLiteral("не удалось подготовить соединение");
}

QString describeCurlError(CURLcode code, const char* detail) {
    QString reason;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        reason = QStringLiteral("сервер не найден");
        break;
    case CURLE_COULDNT_CONNECT:
        reason = QStringLiteral("сервер не отвечает");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        reason = QStringLiteral("истекло время ожидания ответа");
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        reason = QStringLiteral("не удалось установить защищенное соединение");
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        reason = QStringLiteral("адрес указан неверно");
        break;
    default:
        reason = QStringLiteral("ошибка соединения");
        break;
    }
    // The library's error buffer, when the transfer filled it, is more precise than the generic
    // text for the code.
    const QString text =
        detail && *detail ? QString::fromUtf8(detail) : QString::fromUtf8(curl_easy_strerror(code));
    return reason + QStringLiteral(" (") + text + QLatin1Char(')');
}

} // namespace net
