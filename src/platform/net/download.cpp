/*
 * Downloads an HTTPS address into a file through a QSaveFile, which libcurl's write callback fills
 * chunk by chunk. The file is committed only after a transfer that succeeded with status 200, and
 * cancelled otherwise.
 */
#include "net/download.h"

#include "net/curlglobal.h"

#include <QFile>
#include <QSaveFile>

namespace net {

namespace {

size_t save(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<QSaveFile*>(user);
    const qint64 bytes = qint64(size * count);
    // Returning 0 on a short write makes libcurl abort the transfer with a write error.
    return file->write(data, bytes) == bytes ? size_t(bytes) : 0;
}

} // namespace

DownloadResult downloadToFile(const QString& address, const QString& file, int timeoutSeconds,
                              const QString& caFile) {
    DownloadResult result;
    const CurlHandle curl = newCurlHandle();
    if (!curl) {
        result.error = noHandleText();
        return result;
    }
    // QSaveFile writes beside the file and renames into place on commit only.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("не удалось записать файл ") + file;
        return result;
    }
    const QByteArray url = address.trimmed().toUtf8();
    char detail[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    setWebRequestOptions(h, url, "https", timeoutSeconds, detail);
    // This is set after the shared options, which also allow plain HTTP, so that this download
    // speaks HTTPS only.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    const QByteArray authorities = QFile::encodeName(caFile);
    if (!authorities.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, authorities.constData());
    // Makes statuses of 400 and up fail as a transfer error instead of writing the error page into
    // the file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, save);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &target);
    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    if (rc != CURLE_OK) {
        result.error = describeCurlError(rc, detail);
    } else if (status != 200) {
        // Other success codes, such as 204, are rejected too.
        result.error = QStringLiteral("сервер ответил кодом %1").arg(status);
    } else if (!target.commit()) {
        result.error = QStringLiteral("не удалось записать файл ") + file;
        return result;
    } else {
        result.ok = true;
        return result;
    }
    target.cancelWriting();
    return result;
}

} // namespace net
