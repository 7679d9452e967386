#include "appsettings.h"

#include <QSettings>

#include <memory>

namespace settings {

namespace {

std::unique_ptr<QSettings>& store() {
    static std::unique_ptr<QSettings> s;
    if (!s)
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("snedara"), QStringLiteral("snedara"));
    return s;
}

QString fullKey(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return store()->value(fullKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    store()->setValue(fullKey(section, key), value);
    store()->sync();
}

void DeleteSetting(const QString& section, const QString& key) {
    store()->remove(fullKey(section, key));
    store()->sync();
}

QString settingsFile() {
    return store()->fileName();
}

void useSettingsFile(const QString& path) {
    store() = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace settings
