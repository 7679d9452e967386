#include "office/documentopener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace office {

namespace {

// The type query answers at once; one that has not answered by then is taken as a desktop
// that cannot be asked.
constexpr int TypeQueryWait = 10000;

DocumentOpener& currentOpener() {
    static DocumentOpener opener;
    return opener;
}

QString typeOf(const QUrl& url) {
    if (url.isLocalFile())
        return QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return QStringLiteral("x-scheme-handler/") + url.scheme();
}

void tellNotShown(const NotShown& notShown) {
    if (notShown)
        notShown();
}

// Runs the opener and judges it by its exit status when it ends: it fails when it finds no
// program, and runs as long as a program it found itself (a browser) shows the target.
void runOpener(const QString& opener, const QString& target, const NotShown& notShown) {
    auto* run = new QProcess;
    run->setStandardInputFile(QProcess::nullDevice());
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(run, &QProcess::finished, run,
                     [run, notShown](int code, QProcess::ExitStatus status) {
                         run->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             tellNotShown(notShown);
                     });
    QObject::connect(run, &QProcess::errorOccurred, run, [run, notShown](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        run->deleteLater();
        tellNotShown(notShown);
    });
    run->start(opener, {target});
}

// The answer of the type query: the program the desktop names hands the target over at once;
// with none named (or no answer) the opener itself is asked.
void typeAnswered(const QString& program, const QString& opener, const QString& target,
                  const NotShown& notShown) {
    if (program.isEmpty())
        runOpener(opener, target, notShown);
    else if (!QProcess::startDetached(opener, {target}))
        tellNotShown(notShown);
}

} // namespace

void openInDesktop(const QUrl& url, NotShown notShown) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tellNotShown(notShown);
        return;
    }
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty()) {
        runOpener(opener, target, notShown);
        return;
    }
    auto* query = new QProcess;
    query->setStandardInputFile(QProcess::nullDevice());
    query->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(query, &QProcess::finished, query,
                     [query, opener, target, notShown](int, QProcess::ExitStatus status) {
                         query->deleteLater();
                         const QString program =
                             status == QProcess::NormalExit
                                 ? QString::fromLocal8Bit(query->readAllStandardOutput()).trimmed()
                                 : QString();
                         typeAnswered(program, opener, target, notShown);
                     });
    QObject::connect(query, &QProcess::errorOccurred, query,
                     [query, opener, target, notShown](QProcess::ProcessError e) {
                         if (e != QProcess::FailedToStart)
                             return;
                         query->deleteLater();
                         runOpener(opener, target, notShown);
                     });
    QTimer::singleShot(TypeQueryWait, query, [query] { query->kill(); });
    query->start(tool, {QStringLiteral("query"), QStringLiteral("default"), typeOf(url)});
}

void openForUser(const QString& path, NotShown notShown) {
    if (currentOpener()) {
        if (!currentOpener()(path))
            tellNotShown(notShown);
        return;
    }
    openInDesktop(QUrl::fromLocalFile(path), std::move(notShown));
}

DocumentOpener setDocumentOpener(DocumentOpener opener) {
    DocumentOpener old = std::move(currentOpener());
    currentOpener() = std::move(opener);
    return old;
}

} // namespace office
