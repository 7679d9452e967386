#include "datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

namespace {
QString& folder() {
    static QString f;
    return f;
}

bool holdsDatabase(const QString& dir) {
    return QFileInfo(QDir(dir).filePath(QStringLiteral("vexa.mdb"))).isFile();
}
} // namespace

QString DefaultDataFolder() {
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    const QString own = QDir::cleanPath(home + QStringLiteral("/snedara"));
    // A kitchen whose data sits in the folder "snedara" inside it goes on working there
    // while the folder itself holds no database: nothing is moved, so nothing can be lost
    // halfway.
    const QString inner = own + QStringLiteral("/snedara");
    if (!holdsDatabase(own) && holdsDatabase(inner))
        return inner;
    return own;
}

QString dataFolder() {
    if (folder().isEmpty())
        folder() = DefaultDataFolder();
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
