// The walk's own main: the program's application object with its central catch, on Qt's
// offscreen platform, with settings of its own.
#include "core/guardedapplication.h"
#include "mainwindow/program.h"
#include "settings/appsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    // A screen of an ordinary office monitor, so that windows open at their full own size.
    const QString screen = QDir(configHome.path()).filePath(QStringLiteral("screen.json"));
    QFile file(screen);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "walk", "x": 0, "y": 0, "width": 1600,
                   "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toUtf8());
    // The same walk on a real display, to watch it or to meet what only a window manager does.
    if (qEnvironmentVariableIsSet("SNEDARA_WALK_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qgetenv("SNEDARA_WALK_PLATFORM"));
    core::GuardedApplication app(argc, argv);
    mainwindow::PrepareApplication();
    settings::useSettingsFile(QDir(configHome.path()).filePath(QStringLiteral("snedara.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
