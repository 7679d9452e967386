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
    // One open to all, with the lock password in it.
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

// The default folder is "snedara" in the user's data folders; a kitchen whose database lies
// in the subfolder "snedara" there, with none above it, keeps working where its data is.
TEST(Settings, DefaultDataFolderKeepsAKitchenWhereItsDatabaseIs) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString own = QDir(dir.path()).filePath(QStringLiteral("snedara"));
    const QString inner = own + QStringLiteral("/snedara");
    auto makeDatabase = [](const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("vexa.mdb")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Nothing yet, or only an empty subfolder: the folder itself.
    EXPECT_EQ(settings::DefaultDataFolder(), own);
    ASSERT_TRUE(QDir().mkpath(inner));
    EXPECT_EQ(settings::DefaultDataFolder(), own);
    // The subfolder's database, none above: the subfolder, its file untouched.
    makeDatabase(inner);
    EXPECT_EQ(settings::DefaultDataFolder(), inner);
    EXPECT_TRUE(QFileInfo::exists(inner + QStringLiteral("/vexa.mdb")));
    // A database in the folder itself wins.
    makeDatabase(own);
    EXPECT_EQ(settings::DefaultDataFolder(), own);
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

} // namespace
