#include "datafolder.h"

#include <QDir>
#include <QStandardPaths>

namespace settings {

namespace {
QString& folder() {
    static QString f;
    return f;
}
} // namespace

QString dataFolder() {
    if (folder().isEmpty()) {
        QString d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (d.isEmpty())
            d = QDir::homePath() + QStringLiteral("/.local/share/snedara");
        folder() = QDir::cleanPath(d);
    }
    return folder();
}

void setDataFolder(const QString& path) {
    folder() = QDir::cleanPath(QDir(path).absolutePath());
}

QString dataPath(const QString& relative) {
    return QDir(dataFolder()).filePath(relative);
}

bool ensureDataFolder() {
    return QDir().mkpath(dataFolder());
}

} // namespace settings
