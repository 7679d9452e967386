// Test programs share this main: a QApplication on the offscreen platform, Russian as the
// program's locale, and no settings of the person running the tests.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/appsettings.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("snedara"));
    QApplication::setApplicationName(QStringLiteral("snedara"));
    settings::useSettingsFile(QDir(configHome.path()).filePath(QStringLiteral("snedara.ini")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
