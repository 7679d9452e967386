#include "usermanual.h"

#include "core/actionlog.h"
#include "core/desktopopener.h"
#include "core/globals.h"
#include "office/documentopener.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/supportsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mainwindow {

namespace {

VersionRequest& currentRequest() {
    static VersionRequest request = [](const QString&, const QString&, const QString&) {
        return QString();
    };
    return request;
}

QString address(const char* key, const QString& defaultValue) {
    return settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key), defaultValue)
        .trimmed();
}

// An answer that names a version opens the online pages; "N ..." and "N|..." say there is
// nothing to offer.
bool answerOpensOnline(const QString& answer) {
    return !answer.isEmpty() && !answer.startsWith(QLatin1String("N ")) &&
           !answer.startsWith(QLatin1String("N|"));
}

QString startMenuHint() {
    return QStringLiteral("Для открытия Руководства пользователя выполните: Пуск - Программы - ") +
           core::ApplicationTitle() +
           QStringLiteral(" - Руководство пользователя, либо найдите файл руководства "
                          "самостоятельно с помощью Проводника.");
}

// The data folder and the manual's file name, followed by where else to look.
QString manualPlace() {
    return QDir::toNativeSeparators(settings::dataFolder()) + QStringLiteral(" в файле: \"") +
           ManualFileName + QStringLiteral("\". ") + startMenuHint();
}

} // namespace

VersionRequest SetVersionRequest(VersionRequest request) {
    VersionRequest old = std::move(currentRequest());
    currentRequest() =
        request ? std::move(request)
                : [](const QString&, const QString&, const QString&) { return QString(); };
    return old;
}

namespace {

// The manual of the data folder; where no program shows it, the user is told where it is, to
// open it another way.
void openLocalManual() {
    const QString manual = settings::dataPath(ManualFileName);
    try {
        if (QFileInfo(manual).isFile()) {
            office::openForUser(manual, [] {
                prompt::plain(QStringLiteral("Не удается открыть Руководство пользователя. Оно "
                                             "находится в папке программы: ") +
                              manualPlace());
            });
            return;
        }
        prompt::warning(QStringLiteral("Руководство пользователя не найдено. Оно должно находиться "
                                       "в папке программы: ") +
                        manualPlace());
    } catch (const std::exception&) {
        prompt::plain(QStringLiteral("Не удается открыть Руководство пользователя. ") +
                      startMenuHint());
    }
}

} // namespace

void OpenUserManual() {
    core::WriteLog(QStringLiteral("Открытие руководства"));
    const QString names = QStringLiteral("mode=\rprog=");
    const QString values = QStringLiteral("getVersion\r") + core::ApplicationTitle();
    QString answer;
    try {
        answer = currentRequest()(
            address("versionServiceAddress", support::SiteAddress() + QStringLiteral("/version")),
            names, values);
    } catch (const std::exception&) {
        answer.clear(); // no service: the local manual opens
    }
    // Without a browser to show the online pages the local manual opens instead.
    if (answerOpensOnline(answer)) {
        const QString folder =
            address("documentationAddress", support::SiteAddress() + QStringLiteral("/docs/"));
        core::OpenUrlInDesktop(QUrl(folder + QStringLiteral("index.html")), openLocalManual);
        return;
    }
    openLocalManual();
}

} // namespace mainwindow
