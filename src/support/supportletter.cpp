/*
 * Checks the contact fields of a support letter, builds its CR LF body and attachment list, and
 * sends it. LetterBody and LetterAttachments produce what Send_Mail takes. Send_Mail turns the
 * mail library's outcome into one of the SendResult numbers, and ReportForResult turns that number
 * into what the letter window shows. The number is the only link between sending and reporting, so
 * a new outcome needs both a SendResult value and a case in ReportForResult.
 */
#include "support/supportletter.h"

#include "support/changespage.h"

#include "core/actionlog.h"
#include "core/globals.h"
#include "files/safefiles.h"
#include "vb/vb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace support {

bool IsValidEmailAddress(const QString& text, QString& reason) {
    QString all = text;
    if (all.endsWith(QLatin1Char(';')))
        all.chop(1);
    if (all.isEmpty())
        return false; // no address at all: the reason stays as it was
    bool valid = false;
    for (const QString& part : all.split(QLatin1Char(';'))) {
        // Lowercasing first lets the character class that follows, which names only a-z, accept
        // capital letters too.
        const QString address = vb::LCase(part.trimmed());
        valid = false;
        auto like = [&address](const char* pattern) {
            return vb::Like(address, QString::fromLatin1(pattern));
        };
        const qsizetype lastDot = address.lastIndexOf(QLatin1Char('.'));
        const qsizetype suffix = lastDot < 0 ? 0 : address.size() - lastDot - 1;
        // The branches run in a fixed order and the first failing check supplies the reason, so a
        // short address is reported as short even if it also has bad characters.
        if (address.size() <= 6) {
            reason = address + QStringLiteral(": Слишком короткая!");
        } else if (like("*[!0-9a-z@._+-]*")) {
            reason = address + QStringLiteral(": Встречаются невалидные символы!");
        } else if (!like("*@*.*")) {
            reason = address + QStringLiteral(": Отсутствуют @ или .!");
        } else if (like("*@*@*")) {
            reason = address + QStringLiteral(": Очень много @!");
        } else if (like("*[@.]") || like("[@.]*") || like("*..*") || !like("?*@?*.*?")) {
            reason = address + QStringLiteral(": Невалидная электронная почта!");
        } else if (suffix > 10) {
            reason = address + QStringLiteral(": Суффикс слишком длинный!");
        } else if (suffix < 2) {
            reason = address + QStringLiteral(": Суффикс слишком короткий!");
        } else {
            reason.clear();
            valid = true;
        }
    }
    return valid;
}

// Both patterns are compiled once. The leading \d+ backtracks, so "84951234567" matches the second
// pattern with "8495" as the prefix, and "8(495)123-45-67" matches the first.
bool IsValidPhoneNumber(const QString& text) {
    static const QRegularExpression::PatternOptions options =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;
    static const QRegularExpression dashed(
        QStringLiteral("^\\d+(\\(\\d+\\)){0,1}\\d{3}-\\d{2}-\\d{2}$"), options);
    static const QRegularExpression together(
        QStringLiteral("^\\d+(\\(\\d+\\)){0,1}\\d{3}\\d{2}\\d{2}$"), options);
    return dashed.match(text).hasMatch() || together.match(text).hasMatch();
}

QString LetterBody(const LetterFields& f) {
    QString message = f.message;
    // Any CR LF is folded to LF before every LF is widened again, so text that already had CR LF
    // does not end up with CR CR LF.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QStringList lines = {
        QStringLiteral("Программа: ") + core::ApplicationTitle() + QStringLiteral(" Версии:") +
            RunningVersionText(),
        QStringLiteral("ФИО пользователя: ") + f.fullName,
        QStringLiteral("Логин пользователя: ") + f.login,
        (f.byPhone ? QStringLiteral("Телефон для обратной связи: ")
                   : QStringLiteral("Эл. почта для обратной связи: ")) +
            f.contact,
        QStringLiteral("Текст сообщения: "),
        message,
    };
    return lines.join(QStringLiteral("\r\n"));
}

bool HasMissingAttachments(const LetterFields& f) {
    for (const QString& path : f.attachmentPaths)
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            return true;
    return false;
}

// Rows that are empty or no longer name a regular file are skipped silently; HasMissingAttachments
// is what reports them.
QStringList LetterAttachments(const LetterFields& f) {
    QStringList files;
    for (const QString& path : f.attachmentPaths)
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files << path;
    // The journals go as files of the data folder: a link standing at their names is never
    // followed into a letter.
    for (const QString& log : {core::ActionLogBackupPath(), core::ActionLogPath()})
        if (QFileInfo(log).isFile() && !QFileInfo(log).isSymLink())
            files << log;
    return files;
}

// The message is filled in full before net::sendMail is called, so nothing reaches the server
// unless every attachment was read.
SendReport Send_Mail(const SupportMailSettings& settings, const QString& recipient,
                     const QString& subject, const QString& body, const QStringList& attachments) {
    SendReport report;
    net::MailMessage message;
    message.from = settings.sender;
    message.to = recipient;
    message.subject = subject;
    message.body = body;
    for (const QString& path : attachments) {
        if (path.isEmpty())
            continue;
        QFile file(path);
        QByteArray content;
        if (files::openRegular(file, path))
            content = file.readAll();
        // If files::openRegular refuses the path, the file stays closed and this branch is taken.
        // The same happens when the read itself sets an error. Either way the detail names the
        // path and Qt's error text.
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            report.result = SendAttachmentUnreadable;
            report.detail = path + QStringLiteral(": ") + file.errorString();
            return report;
        }
        // Only the file's base name goes into the letter, so two rows from different folders with
        // the same name give two attachments with equal names.
        message.attachments.push_back({QFileInfo(path).fileName(), content});
    }
    const net::SmtpResult sent = net::sendMail(settings.account, message);
    // The detail is copied whatever the outcome, so the action log gets the server's text for
    // successes as well as failures.
    report.detail = sent.detail;
    // There is no default branch: an outcome not listed here leaves result at SendReport's initial
    // SendFailed.
    switch (sent.outcome) {
    case net::SmtpOutcome::Sent:
        report.result = SendSucceeded;
        break;
    case net::SmtpOutcome::ConnectionFailed:
        report.result = SendConnectionFailed;
        break;
    case net::SmtpOutcome::MessageRefused:
        report.result = SendMessageRefused;
        break;
    case net::SmtpOutcome::LoginRefused:
        report.result = SendLoginRefused;
        break;
    case net::SmtpOutcome::Failed:
        report.result = SendFailed;
        break;
    }
    return report;
}

// Field order is message, information icon, status, status-before-message, closes-window. Only
// success shows the information icon and closes the window; the other results keep it open so the
// letter can be sent again.
ResultReport ReportForResult(long result) {
    const QString failed = QStringLiteral("При отправке сообщения произошла ошибка");
    switch (result) {
    case SendSucceeded:
        return {QStringLiteral("Сообщение успешно отправлено. Ждите ответа на указанную вами "
                               "почту. Срок ответа на обращения составляет от 1 до 3 рабочих "
                               "дней."),
                true, QStringLiteral("Сообщение успешно отправлено"), false, true};
    case SendConnectionFailed:
        return {QStringLiteral("При отправке сообщения произошла ошибка. Проверьте интернет "
                               "соединение или повторите попытку позже."),
                false, failed, false, false};
    case SendMessageRefused:
        return {QStringLiteral("Превышен лимит отправок сообщений в техническую поддержку. "
                               "Попробуйте позже."),
                false, failed, true, false};
    case SendLoginRefused:
        return {QStringLiteral("SMTP сервер ответил отказом"), false, failed, true, false};
    // This branch takes SendAttachmentUnreadable, SendFailed and any number not listed above, all
    // with the same text about a busy attached file.
    default:
        return {QStringLiteral("Произошел сбой при отправке. Не удается отправить сообщение, так "
                               "как приложенный файл занят другим процессом."),
                false, failed, true, false};
    }
}

} // namespace support
