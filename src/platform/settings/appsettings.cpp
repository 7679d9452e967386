#include "appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace settings {

namespace {

// The store holds the lock password as typed: its folder and file are the user's alone.
// A store readable by others is narrowed when the program starts.
void keepPrivate(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QFile store(file);
    // Made empty before the settings write it, so that the first password never stands
    // in a file others may read; later writes keep the file's permissions.
    if (!store.exists() && store.open(QIODevice::WriteOnly))
        store.close();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                    QFile::WriteUser);
}

std::unique_ptr<QSettings> openStore(std::unique_ptr<QSettings> s) {
    keepPrivate(s->fileName());
    return s;
}

std::unique_ptr<QSettings>& store() {
    static std::unique_ptr<QSettings> s;
    if (!s)
        s = openStore(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("snedara"),
                                                  QStringLiteral("snedara")));
    return s;
}

QString fullKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return store()->value(fullKey(section, key), defaultValue).toString();
}

// Windows save their positions every time they open and close: a setting that keeps its
// value is not written again, as each writing of the file waits for the disk.
void SaveSetting(const QString& section, const QString& key, const QString& value) {
    const QString k = fullKey(section, key);
    if (store()->contains(k) && store()->value(k).toString() == value)
        return;
    store()->setValue(k, value);
    store()->sync();
}

void DeleteSetting(const QString& section, const QString& key) {
    const QString k = fullKey(section, key);
    if (!store()->contains(k))
        return;
    store()->remove(k);
    store()->sync();
}

QString settingsFile() {
    return store()->fileName();
}

void useSettingsFile(const QString& path) {
    store() = openStore(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

} // namespace settings
