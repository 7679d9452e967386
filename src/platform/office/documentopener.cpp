#include "office/documentopener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace office {

namespace {

// How long the desktop's tools are given to answer; the opener fails at once when it finds
// no program, and one still running by then has handed the file to a program.
constexpr int DesktopToolWait = 3000;

DocumentOpener& currentOpener() {
    static DocumentOpener opener;
    return opener;
}

QString typeOf(const QUrl& url) {
    if (url.isLocalFile())
        return QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return QStringLiteral("x-scheme-handler/") + url.scheme();
}

// The desktop file of the program the desktop opens the type with, "" when it names none;
// nothing when the desktop cannot be asked.
std::optional<QString> defaultProgramFor(const QString& type) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess query;
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(DesktopToolWait) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        query.waitForFinished(DesktopToolWait);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace

bool openInDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const std::optional<QString> program = defaultProgramFor(typeOf(url));
    if (program && !program->isEmpty())
        return QProcess::startDetached(opener, {target});
    // No program named for the type: the opener may still find one of its own (a browser, the
    // mail-cap list), and its exit status tells whether it did.
    auto* run = new QProcess;
    run->setStandardInputFile(QProcess::nullDevice());
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    run->start(opener, {target});
    if (!run->waitForStarted(DesktopToolWait)) {
        delete run;
        return false;
    }
    if (run->waitForFinished(DesktopToolWait)) {
        const bool taken = run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0;
        delete run;
        return taken;
    }
    // Still running: the program it found shows the file in its place and stays open after
    // the opener is released.
    QObject::connect(run, &QProcess::finished, run, &QObject::deleteLater);
    return true;
}

bool openForUser(const QString& path) {
    if (currentOpener())
        return currentOpener()(path);
    return openInDesktop(QUrl::fromLocalFile(path));
}

DocumentOpener setDocumentOpener(DocumentOpener opener) {
    DocumentOpener old = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return old;
}

} // namespace office
