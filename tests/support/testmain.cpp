// Test programs share this main: a QApplication on the offscreen platform, Russian as the
// program's locale, no settings of the person running the tests, and no document handed to a
// viewer (a test that looks at what is shown, or at a desktop without a viewer, installs an
// opener of its own).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "office/documentopener.h"
#include "settings/appsettings.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("snedara"));
    QApplication::setApplicationName(QStringLiteral("snedara"));
    settings::useSettingsFile(QDir(configHome.path()).filePath(QStringLiteral("snedara.ini")));
    office::setDocumentOpener([](const QString&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
