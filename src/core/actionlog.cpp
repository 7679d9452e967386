#include "actionlog.h"

#include "files/safefiles.h"
#include "settings/datafolder.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

// Each entry ends in a line feed followed by the line end of the text writer.
const QByteArray kEntryEnd("\n\r\n");

bool append(const QString& path, const QString& text) {
    QFile f;
    if (!files::openForAppend(f, path))
        return false;
    const QByteArray entry = text.toUtf8() + kEntryEnd;
    return f.write(entry) == entry.size();
}

// The journal is rotated once its size in megabytes, rounded to two decimals, passes 15.
bool needsRotation(qint64 bytes) {
    return vb::Round(static_cast<double>(bytes) / 1048576.0, 2) > 15.0;
}

void rotate(const QString& path, const QString& backup) {
    // The journal is removed only once its copy is safely in place, so nothing is lost.
    const QString pending = backup + QStringLiteral(".new");
    QFile::remove(pending);
    if (!QFile::copy(path, pending))
        return;
    QFile::remove(backup);
    if (!QFile::rename(pending, backup)) {
        QFile::remove(pending);
        return;
    }
    QFile::remove(path);
}

} // namespace

QString ActionLogPath() {
    return settings::dataPath(QStringLiteral("logger"));
}

QString ActionLogBackupPath() {
    return settings::dataPath(QStringLiteral("logger_backup"));
}

void WriteLog(const QString& text) {
    const QDateTime now = vb::Clock::now();
    const QString path = ActionLogPath();
    // Only a journal that took the entry is rotated: a link standing at its name is never
    // written nor copied through.
    if (!append(path, vb::ShortDate(now.date()) + QStringLiteral(" (") + vb::LongTime(now.time()) +
                          QStringLiteral("): ") + text))
        return;
    const QFileInfo info(path);
    if (info.exists() && needsRotation(info.size()))
        rotate(path, ActionLogBackupPath());
}

void WriteSanpinLog(const QString& text, bool startNew) {
    const QString path = settings::dataPath(QStringLiteral("logNewSanpin.txt"));
    if (startNew)
        QFile::remove(path);
    append(path, text);
}

} // namespace core
