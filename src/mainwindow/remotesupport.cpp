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

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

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

// The page window's "Отменено пользователем." is said as soon as the window has opened,
// while the window itself stays open.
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
    // The digest of the file the address serves. Empty by default: no digest of that file is
    // known to us, so the command starts nothing until support has set the address and its
    // digest together.
    s.toolSha256 = get("remoteToolSha256", QString());
    s.toolCaFile = get("remoteToolCaFile", QString());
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
    const RemoteSupportSettings s = ReadRemoteSupportSettings();
    StartRemoteTool(RemoteToolPath(), s.toolAddress, s.toolSha256);
}

bool FileHasSha256(const QString& file, const QString& sha256) {
    const QByteArray wanted = sha256.trimmed().toLower().toLatin1();
    if (wanted.size() != 64)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&f) && hash.result().toHex() == wanted;
}

void StartRemoteTool(const QString& toolPath, const QString& downloadAddress,
                     const QString& sha256) {
    const QString support = contacts(ReadRemoteSupportSettings()) + QLatin1Char('.');
    // Without the digest no file can be told from a forged one: nothing is fetched or run.
    if (!QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{64}$"))
             .match(sha256.trimmed())
             .hasMatch()) {
        prompt::warning(remotetexts::NoDigest + support);
        return;
    }
    if (QFileInfo(toolPath).isFile()) {
        if (FileHasSha256(toolPath, sha256)) {
            RunRemoteTool(toolPath);
            return;
        }
        // A file changed since it was checked, or one of another version: never started.
        QFile::remove(toolPath);
        prompt::warning(remotetexts::FileRefused + support);
    }
    // The program is fetched only over a connection whose server proves who it is.
    if (QUrl(downloadAddress.trimmed())
            .scheme()
            .compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        prompt::warning(remotetexts::NotHttps + support);
        return;
    }
    if (prompt::question(remotetexts::AskDownload) != prompt::Answer::Yes)
        return;
    QDir().mkpath(QFileInfo(toolPath).absolutePath());
    if (DownloadSupportTool(downloadAddress, toolPath, sha256))
        RunRemoteTool(toolPath);
}

bool DownloadSupportTool(const QString& address, const QString& file, const QString& sha256) {
    core::ShowStatusText(remotetexts::Downloading);
    // The file comes under a name of its own and takes the program's name only once checked,
    // so that no unchecked file ever stands where the program is started from.
    const QString arriving = file + QStringLiteral(".download");
    const QString caFile = ReadRemoteSupportSettings().toolCaFile;
    net::DownloadResult result;
    QThread* worker = QThread::create(
        [&] { result = net::downloadToFile(address, arriving, DownloadTimeoutSeconds, caFile); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The windows keep answering while the file comes.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (!result.ok) {
        QFile::remove(arriving);
        return QFileInfo(file).isFile();
    }
    if (!FileHasSha256(arriving, sha256)) {
        QFile::remove(arriving);
        prompt::warning(remotetexts::DownloadRefused + contacts(ReadRemoteSupportSettings()) +
                        QLatin1Char('.'));
        return false;
    }
    QFile::remove(file);
    if (!QFile::rename(arriving, file)) {
        QFile::remove(arriving);
        return false;
    }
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
