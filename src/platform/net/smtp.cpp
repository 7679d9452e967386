/*
 * Builds and sends one mail over SMTPS with libcurl. The subject becomes base64 encoded words when
 * it is not plain ASCII, and the body is KOI8-R when it fits and UTF-8 otherwise. Each attachment
 * is a base64 part whose name is given both quoted and in RFC 2231 form. sendMail assembles the
 * envelope, headers and MIME tree, performs the transfer and maps the curl code and the server's
 * reply code onto an SmtpOutcome.
 */
#include "net/smtp.h"

#include "net/curlglobal.h"

#include <QDateTime>
#include <QLocale>
#include <QStringEncoder>
#include <QUuid>

#include <memory>

namespace net {

namespace {

bool isPlainAscii(const QString& text) {
    // Only printable ASCII counts as plain; a tab or a line break forces encoding.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Pieces of UTF-8 that each stay within one encoded word, never splitting a character.
std::vector<QByteArray> utf8Pieces(const QString& text, qsizetype maxBytes) {
    std::vector<QByteArray> pieces;
    QByteArray piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        // A surrogate pair is taken as one character so that its four UTF-8 bytes never fall into
        // two pieces.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        // With 45 bytes, 22 Cyrillic letters fill 44 bytes and the 23rd starts a new piece; the
        // emptiness check still lets one over-long character form a piece of its own.
        if (!piece.isEmpty() && piece.size() + bytes.size() > maxBytes) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += bytes;
    }
    if (!piece.isEmpty())
        pieces.push_back(piece);
    return pieces;
}

// A file name as a parameter value by RFC 2231: UTF-8, percent-encoded.
QByteArray extendedParameter(const QString& text) {
    // Besides letters, digits and the unreserved characters, the listed ones stay literal; a space
    // becomes %20.
    return QByteArrayLiteral("UTF-8''") +
           text.toUtf8().toPercentEncoding(QByteArrayLiteral("!#$&+-.^_`|~"));
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

void append(Slist& list, const QByteArray& line) {
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    // The old head stays owned when null comes back; otherwise ownership moves to the returned
    // head.
    if (next) {
        (void)list.release();
        list.reset(next);
    }
}

QByteArray dateHeader() {
    // The C locale keeps day and month names in English whatever the user's locale; the caller
    // appends +0000 because the time is UTC.
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
        .toLatin1();
}

// These are codes where the server could not be reached or the link broke, as opposed to a refusal
// of the message.
bool connectionFailure(CURLcode rc) {
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

QByteArray encodedWords(const QString& text) {
    // 45 bytes give 60 characters of base64: with "=?UTF-8?B?" and "?=" a word of 72.
    QByteArray out;
    for (const QByteArray& piece : utf8Pieces(text, 45)) {
        // Each further word goes on a folded continuation line.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + piece.toBase64() + "?=";
    }
    return out;
}

// A file name as a quoted parameter: encoded whenever it is not plain ASCII or holds a
// character that would end or escape the quotes.
QByteArray quotedFileName(const QString& name) {
    const bool plain =
        isPlainAscii(name) && !name.contains(QLatin1Char('"')) && !name.contains(QLatin1Char('\\'));
    // Folding is flattened to spaces because the name sits inside one quoted parameter.
    return '"' + (plain ? name.toLatin1() : encodedWords(name).replace("\r\n ", " ")) + '"';
}

// An address as it stands in the envelope and the headers: no line break can enter them.
QByteArray addressOf(const QString& address) {
    QString a = address.trimmed();
    a.remove(QLatin1Char('\r'));
    a.remove(QLatin1Char('\n'));
    return a.toUtf8();
}

} // namespace

QByteArray encodeHeaderText(const QString& text) {
    return isPlainAscii(text) ? text.toLatin1() : encodedWords(text);
}

EncodedText encodeBody(const QString& body) {
    // Stateless makes each encode call independent. hasError then tells whether any character,
    // such as an emoji, had no KOI8-R form, in which case the body goes out as UTF-8.
    QStringEncoder koi8("KOI8-R", QStringEncoder::Flag::Stateless);
    if (koi8.isValid()) {
        QByteArray bytes = koi8.encode(body);
        if (!koi8.hasError())
            return {bytes, QByteArrayLiteral("koi8-r")};
    }
    return {body.toUtf8(), QByteArrayLiteral("utf-8")};
}

SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message) {
    SmtpResult result;
    const CurlHandle curl = newCurlHandle();
    if (!curl) {
        result.detail = noHandleText();
        return result;
    }
    CURL* h = curl.get();

    QString host = account.server.trimmed();
    // A bare IPv6 address such as ::1 becomes [::1] so that its colons are not read as the port
    // separator.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    // libcurl sends the URL's path as the domain of its EHLO greeting.
    const QByteArray url =
        QStringLiteral("smtps://%1:%2/snedara").arg(host).arg(account.port).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray sender = addressOf(message.from);
    const QByteArray recipient = addressOf(message.to);
    const QByteArray from = "<" + sender + '>';
    const QByteArray caFile = account.caFile.toUtf8();
    Slist recipients;
    append(recipients, "<" + recipient + '>');

    Slist headers;
    append(headers, "Date: " + dateHeader() + " +0000");
    append(headers, "From: " + sender);
    append(headers, "To: " + recipient);
    append(headers, "Subject: " + encodeHeaderText(message.subject));
    append(headers,
           "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@snedara>");
    append(headers, "MIME-Version: 1.0");

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    const EncodedText body = encodeBody(message.body);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.bytes.constData(), size_t(body.bytes.size()));
    curl_mime_type(text, ("text/plain; charset=" + body.charset).constData());
    curl_mime_encoder(text, "base64");
    for (const MailAttachment& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_data(part, attachment.content.constData(), size_t(attachment.content.size()));
        curl_mime_encoder(part, "base64");
        const QByteArray name = quotedFileName(attachment.fileName);
        curl_slist* own = nullptr;
        own = curl_slist_append(
            own, ("Content-Type: application/octet-stream; name=" + name).constData());
        own = curl_slist_append(own, ("Content-Disposition: attachment; filename=" + name +
                                      "; filename*=" + extendedParameter(attachment.fileName))
                                         .constData());
        // The final 1 hands the list to the part, which frees it together with the MIME tree.
        curl_mime_headers(part, own, 1);
    }

    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtps");
    // TLS is required for the whole session; with the smtps scheme it starts right at the
    // connection.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    // libcurl does not copy this list, so recipients must outlive curl_easy_perform, which its
    // scope ensures.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Only the connection phase has a time limit; after that, a transfer is aborted when it stays
    // below one byte per second for stallSeconds.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(account.connectTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(account.stallSeconds));
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
    const CURLcode rc = curl_easy_perform(h);
    long code = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    result.serverCode = int(code);
    if (rc == CURLE_OK) {
        result.outcome = SmtpOutcome::Sent;
        return result;
    }
    result.detail = describeCurlError(rc, detail);
    // Order matters here: a send or receive error also counts as a connection failure, so a reply
    // code of 400 or more is checked first. CURLE_SEND_ERROR with code 550 gives MessageRefused,
    // and with code 0 it gives ConnectionFailed.
    if (rc == CURLE_LOGIN_DENIED)
        result.outcome = SmtpOutcome::LoginRefused;
    else if (code >= 400 &&
             (rc == CURLE_SEND_ERROR || rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_RECV_ERROR))
        result.outcome = SmtpOutcome::MessageRefused;
    else if (connectionFailure(rc))
        result.outcome = SmtpOutcome::ConnectionFailed;
    else
        result.outcome = SmtpOutcome::Failed;
    return result;
}

} // namespace net
