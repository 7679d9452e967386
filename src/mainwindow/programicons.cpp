#include "programicons.h"

#include <QApplication>
#include <QStandardPaths>

namespace mainwindow {

namespace {

const QString kFallbackTheme = QStringLiteral("breeze");

} // namespace

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/snedara/snedara.svg"));
}

void InstallProgramIcons() {
    // A bare X server or the offscreen platform says neither where icon themes live nor
    // which one is in use: the system's data folders hold them, and breeze serves.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths << folder;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackThemeName(kFallbackTheme);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(kFallbackTheme);
    QApplication::setWindowIcon(ProgramIcon());
}

} // namespace mainwindow
