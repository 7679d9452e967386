#include "fileutils.h"

#include "vb/vb.h"
#include "vb/vberror.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace core {

QString StripSheetNameChars(QString text, const QString& suffix) {
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('?'), QLatin1Char(':'),
                    QLatin1Char('*')})
        text.remove(c);
    const int room = SheetNameLimit - static_cast<int>(suffix.size());
    if (room >= 0 && text.size() > room)
        text.truncate(room);
    return text + suffix;
}

QString CutSheetName(const QString& text) {
    return text.left(SheetNameLimit);
}

QString SafeFileName(QString text) {
    for (QChar c :
         {QLatin1Char('*'), QLatin1Char('|'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('"'),
          QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('?'), QLatin1Char('/')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

short RunAndWait(const QString& program, const QString& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(QProcess::splitCommand(arguments));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1))
        throw vb::RuntimeError(53, QStringLiteral("Файл не найден: ") + program);
    // The loop runs only while the program does: the windows keep answering meanwhile,
    // and nothing reads the program's state in a loop of its own.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    return static_cast<short>(process.exitCode());
}

namespace {

void findIn(const QString& folder, const QString& ending, int depth, QStringList& found) {
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (vb::Like(name, QStringLiteral("*") + ending))
            found << dir.filePath(name);
    --depth;
    if (depth == 0)
        return;
    for (const QString& sub :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        findIn(dir.filePath(sub), ending, depth, found);
}

} // namespace

QStringList FindFiles(const QString& folder, const QString& ending, int depth) {
    QStringList found;
    findIn(folder, ending, depth, found);
    return found;
}

bool SetCurrentFolder(const QString& path) {
    if (path.isEmpty())
        return true;
    return QDir::setCurrent(path);
}

} // namespace core
