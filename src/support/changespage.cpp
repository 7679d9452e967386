/*
 * String steps that turn the list of changes into the update window's HTML, plus the running
 * version's text and the notice shown under the list; BuildChangesPage runs the steps in a fixed
 * order.
 */
#include "support/changespage.h"

#include "core/globals.h"
#include "core/version.h"

namespace support {

QString RunningVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(core::VersionMajor)
        .arg(core::VersionMinor)
        .arg(core::VersionRevision);
}

QString UnescapeChanges(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return t;
}

QString CutAtVersion(const QString& text, const QString& version) {
    if (version.isEmpty())
        return text;
    // Only the first, case-sensitive occurrence of the version is used.
    const qsizetype at = text.indexOf(version);
    if (at < 0)
        return text;
    // The version's 1-based position less 3: the part before the two characters ahead of it.
    const qsizetype searched = at - 2;
    // A version at position 0 or 1 leaves no room for a line break before it, so the text is kept
    // whole.
    if (searched < 0)
        return text;
    const qsizetype lineBreak = text.left(searched).lastIndexOf(QStringLiteral("<br"));
    return lineBreak < 0 ? text : text.left(lineBreak);
}

QString ReplaceLinksWithTexts(const QString& text) {
    QString t = text;
    for (;;) {
        const qsizetype start = t.indexOf(QStringLiteral("<a"));
        if (start < 0)
            break;
        const qsizetype end = t.indexOf(QStringLiteral("</a>"), start);
        if (end < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1Char('>'), start);
        const QString inner =
            close >= 0 && close < end ? t.mid(close + 1, end - close - 1) : QString();
        // Skips the four characters of "</a>", so only the text between the tag and its close
        // stays.
        t = t.left(start) + inner + t.mid(end + 4);
    }
    return t;
}

QString BuildChangesPage(const QString& changes, const QString& runningVersion) {
    // Unescaping runs first, so a "&gt;&gt;" in the list becomes the ">>" that the removal below
    // looks for.
    QString page = CutAtVersion(UnescapeChanges(changes), runningVersion);
    page = QStringLiteral("<HTML><body>") + page + QStringLiteral("</body></HTML>");
    page = ReplaceLinksWithTexts(page);
    page.remove(QStringLiteral("Смотреть все изменения >>"));
    return page;
}

// The notice keeps a "\r\n" break; the update window turns it into "\n" before showing it.
QString UpdateNotice() {
    return QStringLiteral("Обратите внимание!\r\nДля обновления программа \"") +
           core::ApplicationTitle() +
           QStringLiteral("\" обязательно должна быть запущена от имени администратора (для "
                          "операционных систем Windows 7/8/8.1/10)");
}

} // namespace support
