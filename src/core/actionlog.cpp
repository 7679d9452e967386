#include "actionlog.h"

#include "files/safefiles.h"
#include "settings/datafolder.h"
#include "vb/clock.h"
#include "vb/vb.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

// The journal is moved, never copied: it may have grown to any size. The move replaces the
// previous backup in one step; when it fails (a folder in the backup's place) the journal
// stays where it is and goes on growing.
void rotate(const QString& path, const QString& backup) {
    ::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData());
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
