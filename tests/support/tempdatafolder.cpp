#include "tempdatafolder.h"

#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "vb/clock.h"

#include <QDir>

TempDataFolder::TempDataFolder() {
    settings::setDataFolder(m_dir.path());
    settings::useSettingsFile(file(QStringLiteral("settings.ini")));
    vb::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)));
}

TempDataFolder::~TempDataFolder() {
    vb::Clock::clearFixed();
}

QString TempDataFolder::file(const QString& name) const {
    return QDir(m_dir.path()).filePath(name);
}
