#include "remotesupport.h"

#include "core/globals.h"
#include "core/statustext.h"
#include "net/download.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "support/frmobnova.h"
#include "support/supportsettings.h"
#include "vb/vb.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace mainwindow {

namespace {

const QString HintSetting = QStringLiteral("УдаленДоступСооб");
constexpr int DownloadTimeoutSeconds = 600;

QString get(const char* key, const QString& defaultValue) {
    return settings::GetSetting(settings::SectionSettings, QString::fromLatin1(key), defaultValue)
        .trimmed();
}

QString contacts(const RemoteSupportSettings& s) {
    return s.phone + QStringLiteral(" или e-mail: ") + s.email;
}

// The hint's setting holds "True" once the user turned it off (a number other than 0 says
// the same).
bool hintTurnedOff() {
    const QString value = settings::GetSetting(settings::SectionSettings, HintSetting).trimmed();
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const auto number = vb::CDbl(value);
    return number && *number != 0;
}

// Shows the hint unless the user has turned it off; No turns it off. Either answer goes on.
void showHint(const QString& text) {
    if (hintTurnedOff())
        return;
    const prompt::Answer answer =
        prompt::question(text + QStringLiteral("\r\n\r\nПоказывать это сообщение в дальнейшем?"),
                         prompt::Buttons::YesNo, std::nullopt, prompt::Icon::Information);
    if (answer == prompt::Answer::No)
        settings::SaveSetting(settings::SectionSettings, HintSetting, QStringLiteral("True"));
}

void RunRemoteTool(const QString& toolPath) {
    const RemoteSupportSettings s = ReadRemoteSupportSettings();
    showHint(QStringLiteral("Cообщите нам название программы и данные для подключения к Вашему "
                            "компьютеру по бесплатному телефону ") +
             contacts(s));
    QProcess::startDetached(toolPath, {}, QFileInfo(toolPath).absolutePath());
    core::ShowStatusText(remotetexts::Starting);
}

// The page window's "Отменено пользователем." is said right after the window opens, as the
// command has always done; the window itself stays open.
void showPage(const QString& address, QWidget* owner) {
    support::ShowRemotePage(address, owner);
    if (core::globals().ChangedFlag == 0)
        core::ShowStatusText(remotetexts::Cancelled);
}

} // namespace

RemoteSupportSettings ReadRemoteSupportSettings() {
    RemoteSupportSettings s;
    s.toolAddress =
        get("remoteToolAddress", QStringLiteral("https://github.com/rustdesk/rustdesk/releases/"
                                                "download/1.2.3/rustdesk-1.2.3-x86_64.AppImage"));
    s.toolPage = get("remoteToolPage", QStringLiteral("https://rustdesk.com/"));
    s.instructionPage =
        get("remoteInstructionPage", support::SiteAddress() + QStringLiteral("/remote-access"));
    s.phone = get("supportPhone", QStringLiteral("8-800-000-00-00"));
    s.email = get("supportEmail", QStringLiteral("support@snedara.ru"));
    return s;
}

QString RemoteToolPath() {
    QString folder = core::ApplicationTitle();
    folder.remove(QLatin1Char(':'));
    return settings::dataPath(folder + QStringLiteral("/AnyDesk"));
}

void mnuAnyDesk_Click() {
    StartRemoteTool(RemoteToolPath(), ReadRemoteSupportSettings().toolAddress);
}

void StartRemoteTool(const QString& toolPath, const QString& downloadAddress) {
    if (QFileInfo(toolPath).isFile()) {
        RunRemoteTool(toolPath);
        return;
    }
    if (prompt::question(remotetexts::AskDownload) != prompt::Answer::Yes)
        return;
    QDir().mkpath(QFileInfo(toolPath).absolutePath());
    if (DownloadSupportTool(downloadAddress, toolPath))
        RunRemoteTool(toolPath);
}

bool DownloadSupportTool(const QString& address, const QString& file) {
    core::ShowStatusText(remotetexts::Downloading);
    net::DownloadResult result;
    QThread* worker = QThread::create(
        [&] { result = net::downloadToFile(address, file, DownloadTimeoutSeconds); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The windows keep answering while the file comes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (result.ok)
        QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser |
                                        QFile::ReadOwner);
    return QFileInfo(file).isFile();
}

void mnuAA_Click(QWidget* owner) {
    const RemoteSupportSettings s = ReadRemoteSupportSettings();
    showHint(QStringLiteral("Скачайте с официального сайта программу для удаленного доступа, после "
                            "сообщите нам название программы и данные для подключения к Вашему "
                            "компьютеру по бесплатному телефону ") +
             contacts(s));
    showPage(s.toolPage, owner);
}

void mnuSpravUD_Click(QWidget* owner) {
    showPage(ReadRemoteSupportSettings().instructionPage, owner);
}

} // namespace mainwindow
