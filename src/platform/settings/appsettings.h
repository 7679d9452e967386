#pragma once

#include <QString>

// The per-user settings store: INI format, organisation and application "snedara",
// sections "Settings" and "User". Every value is kept as text. The store's folder and file
// can be read by their owner only (0700 and 0600): they hold the lock password.
namespace settings {

inline const QString SectionSettings = QStringLiteral("Settings");
inline const QString SectionUser = QStringLiteral("User");

QString GetSetting(const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);

// The file behind the store; by default the user's configuration folder.
QString settingsFile();
// Points the store at another file (tests use their own), narrowed as the default one.
void useSettingsFile(const QString& path);

} // namespace settings
