/*
 * Implements the update command. It fetches the change list off the interface thread, decodes it
 * by the server's charset, and keeps only the part newer than the running version. If anything
 * remains, the list is shown in FrmObnova. Values the window reads are passed through
 * updateWindowValues() before it is built, and ChangedFlag is reset before exec so that the
 * window's answer can be read after it closes.
 */
#include "support/updatecheck.h"

#include "support/changespage.h"
#include "support/frmobnova.h"
#include "support/supportsettings.h"
#include "support/windowhelpers.h"

#include "core/actionlog.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/statustext.h"
#include "net/httpget.h"
#include "prompt/prompt.h"

#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>

namespace support {

namespace {

// Uses the first INF row by IDLU. A value that is not a number, or lies outside 1 to 3600, gives
// 150 seconds; a fraction is cut off, so 2.7 becomes 2.
int timeoutSeconds() {
    const db::Value v = core::LookupValue(
        QStringLiteral("SELECT TaimOut FROM INF ORDER BY IDLU LIMIT 1"), QStringLiteral("TaimOut"));
    const double seconds = v.isNumber() ? v.toDouble() : 0;
    return seconds >= 1 && seconds <= 3600 ? int(seconds) : 150;
}

// The answer's text in the character set the server names, UTF-8 otherwise.
QString decodeAnswer(const QByteArray& body, const QString& contentType) {
    // Accepts both charset=windows-1251 and charset="windows-1251". A name Qt has no decoder for
    // falls back to UTF-8, as does a missing charset.
    static const QRegularExpression charset(QStringLiteral("charset=\"?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(contentType);
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

} // namespace

void CheckForUpdates(QWidget* owner) {
    // The interface answers while the list is fetched: a second request waits for the first.
    static bool running = false;
    if (running)
        return;
    const QString address = UpdateListAddress();
    if (address.isEmpty()) {
        prompt::information(QStringLiteral("Адрес списка изменений программы не задан. Укажите "
                                           "его в поле \"Сервер\" окна \"Параметры\"."));
        return;
    }
    core::WriteLog(QStringLiteral("Проверка обновлений программы"));
    core::ShowStatusText(QStringLiteral("Идет получение списка изменений программы..."));
    const int seconds = timeoutSeconds();
    net::HttpResult answer;
    // The QPointer turns null if the owner is destroyed during the nested loop. A null owner
    // passed in is allowed and skips this check.
    const QPointer<QWidget> ownerAlive(owner);
    running = true;
    RunOffInterfaceThread([&] { answer = net::httpGet(address, seconds); });
    running = false;
    if (owner && !ownerAlive)
        return; // the main window closed meanwhile
    core::ShowStatusText(QStringLiteral("Готово"));
    if (!answer.ok) {
        prompt::warning(QStringLiteral("Не удалось получить список изменений программы с адреса ") +
                        address + QStringLiteral(": ") + answer.error + QLatin1Char('.'));
        return;
    }
    const QString changes = decodeAnswer(answer.body, answer.contentType);
    const QString newer = CutAtVersion(UnescapeChanges(changes), RunningVersionText());
    // The remaining text is judged after HTML is stripped, so a part holding only markup or blanks
    // counts as nothing newer.
    if (QTextDocumentFragment::fromHtml(newer).toPlainText().trimmed().isEmpty()) {
        prompt::information(QStringLiteral("Установлена последняя версия программы."));
        return;
    }
    UpdateWindowValues& values = updateWindowValues();
    values.RemoteAccessMode = false;
    values.UpdateChangesText = changes;
    FrmObnova window(UpdateWindowRequest{false, QString(), changes}, owner);
    // The window is given the whole list and then replaces the shared text with its own page, so
    // later readers of updateWindowValues() see what was shown.
    values.UpdateChangesText = window.pageText();
    // Resetting before exec means only a -1 set during this showing of the window opens the
    // address, not a value left by an earlier window.
    core::globals().ChangedFlag = 0;
    window.exec();
    if (core::globals().ChangedFlag == -1)
        OpenWebPage(address);
}

} // namespace support
