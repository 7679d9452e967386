#include "settings/appsettings.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Settings, ValuesAreTextInTheirSectionsOfAnIniFile) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("snedara.ini"));
    settings::useSettingsFile(file);
    EXPECT_EQ(settings::GetSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                                   QStringLiteral("3")),
              QStringLiteral("3"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DB"), QStringLiteral("/tmp/а.mdb"));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("MainLeft"), QStringLiteral("15"));
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("DB")),
              QStringLiteral("/tmp/а.mdb"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("[User]")));
    EXPECT_TRUE(content.contains(QStringLiteral("[Settings]")));
    settings::DeleteSetting(settings::SectionUser, QStringLiteral("DB"));
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("DB"), QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST(Settings, DataFolderIsChosenAndMade) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("данные"));
    settings::setDataFolder(folder);
    EXPECT_TRUE(settings::ensureDataFolder());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(settings::dataPath(QStringLiteral("logger")), folder + QStringLiteral("/logger"));
}

} // namespace
