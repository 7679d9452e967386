#include "settings/appsettings.h"
#include "settings/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(Settings, ValuesAreTextInTheirSectionsOfAnIniFile) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("snedara.ini"));
    settings::useSettingsFile(file);
    EXPECT_EQ(settings::GetSetting(settings::SectionSettings, QStringLiteral("tochOkrugl"),
                                   QStringLiteral("3")),
              QStringLiteral("3"));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DB"),
                          QStringLiteral("/tmp/а.mdb"));
    settings::SaveSetting(settings::SectionSettings, QStringLiteral("MainLeft"),
                          QStringLiteral("15"));
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("DB")),
              QStringLiteral("/tmp/а.mdb"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(content.contains(QStringLiteral("[User]")));
    EXPECT_TRUE(content.contains(QStringLiteral("[Settings]")));
    settings::DeleteSetting(settings::SectionUser, QStringLiteral("DB"));
    EXPECT_EQ(
        settings::GetSetting(settings::SectionUser, QStringLiteral("DB"), QStringLiteral("x")),
        QStringLiteral("x"));
}

// A setting saved again with the value it has, or deleted when it is not there, leaves the
// file as it is: the file removed behind the store's back is not written anew.
TEST(Settings, UnchangedSettingsAreNotWrittenAgain) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("snedara.ini"));
    settings::useSettingsFile(file);
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DG6"), QStringLiteral("1"));
    ASSERT_TRUE(QFile::remove(file));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DG6"), QStringLiteral("1"));
    settings::DeleteSetting(settings::SectionUser, QStringLiteral("DG7"));
    EXPECT_FALSE(QFile::exists(file));
    settings::SaveSetting(settings::SectionUser, QStringLiteral("DG6"), QStringLiteral("2"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("DG6")),
              QStringLiteral("2"));
}

TEST(Settings, OnlyTheOwnerCanReadTheStore) {
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    QTemporaryDir dir;
    // One made by an earlier version, open to all, with the lock password in it.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("config/snedara"));
    const QString file = QDir(folder).filePath(QStringLiteral("snedara.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[User]\nPassw=secret\n");
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // A new one in a folder that does not exist yet.
    const QString fresh = QDir(dir.path()).filePath(QStringLiteral("new/snedara.ini"));
    for (const QString& path : {file, fresh}) {
        SCOPED_TRACE(path.toStdString());
        settings::useSettingsFile(path);
        EXPECT_EQ(mode(QFileInfo(path).absolutePath()), 0700u);
        EXPECT_EQ(mode(path), 0600u);
        settings::SaveSetting(settings::SectionUser, QStringLiteral("vn"), QStringLiteral("1"));
        EXPECT_EQ(mode(path), 0600u);
    }
    settings::useSettingsFile(file);
    EXPECT_EQ(settings::GetSetting(settings::SectionUser, QStringLiteral("Passw")),
              QStringLiteral("secret"));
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
