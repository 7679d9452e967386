/*
 * Tests password sealing and the replacement of the updater program. EncryptPassword and
 * DecryptPassword use a key file kept next to settings.ini. The first non-empty encryption creates
 * that file, and anything that does not open under the current key decrypts to empty.
 * ApplyUpdaterFile moves a waiting WinSys/Update.exe over Update.exe and then removes the WinSys
 * folder. It leaves both in place when the copy fails, and it removes links instead of following
 * them.
 */
#include "supportfixture.h"

#include "support/protectedpassword.h"
#include "support/updaterfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using PasswordTest = SupportTest;

TEST_F(PasswordTest, RoundTripsUnderTheUsersOwnKey) {
    // Empty text seals and opens as empty, and no key file is created for it.
    EXPECT_EQ(support::EncryptPassword(QString()), QString());
    EXPECT_EQ(support::DecryptPassword(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(support::PasswordKeyFile())) << "no key made for nothing";
    EXPECT_EQ(QFileInfo(support::PasswordKeyFile()).absolutePath(),
              QFileInfo(data.file(QStringLiteral("settings.ini"))).absolutePath());

    const QString texts[] = {QStringLiteral("qwerty"), QStringLiteral("Школа №12, пароль"),
                             QStringLiteral(" с пробелами ")};
    QStringList sealed;
    for (const QString& text : texts) {
        sealed << support::EncryptPassword(text);
        EXPECT_EQ(support::DecryptPassword(sealed.last()), text);
    }
    EXPECT_TRUE(QFileInfo::exists(support::PasswordKeyFile()));

    // Clear text and damaged values open as nothing.
    for (const QString& stored :
         {QStringLiteral("qwerty"), QStringLiteral("пароль"), sealed[0].left(sealed[0].size() - 4)})
        EXPECT_EQ(support::DecryptPassword(stored), QString()) << stored.toStdString();

    // Another key (the key file lost and made anew) opens none of the old values.
    QFile::remove(support::PasswordKeyFile());
    // Encrypting after the key file is removed creates a new key, and none of the values sealed
    // earlier open under it.
    EXPECT_FALSE(support::EncryptPassword(QStringLiteral("x")).isEmpty());
    for (const QString& value : sealed)
        EXPECT_EQ(support::DecryptPassword(value), QString());
}

using UpdaterTest = SupportTest;

TEST_F(UpdaterTest, WaitingUpdaterReplacesTheOldOne) {
    struct Case {
        const char* name;
        bool waitingFolder;
        bool waitingUpdater;
        bool oldUpdater;
        bool blockRename; // the updater's place cannot be written
        QString updaterAfter;
        bool folderAfter;
    };
    // The WinSys folder is removed after a successful replacement, and also when it holds no
    // updater, even with a read-only file inside. Only a failed copy keeps the folder and its
    // waiting updater so a later run can try again.
    const Case cases[] = {
        {"nothing waits", false, false, true, false, QStringLiteral("old"), false},
        {"waiting replaces old", true, true, true, false, QStringLiteral("new"), false},
        {"waiting, no old one", true, true, false, false, QStringLiteral("new"), false},
        {"empty waiting folder", true, false, true, false, QStringLiteral("old"), false},
        {"copy fails", true, true, true, true, QStringLiteral("old"), true},
    };
    const QString folder = data.file(QStringLiteral("WinSys"));
    const QString updater = data.file(QStringLiteral("Update.exe"));
    for (const Case& c : cases) {
        // Each case starts from nothing, including a directory left at the updater's own path.
        QDir(folder).removeRecursively();
        QFile::remove(updater);
        QDir().rmdir(updater);
        if (c.oldUpdater)
            writeFile(QStringLiteral("Update.exe"), "old");
        if (c.waitingFolder) {
            QDir().mkpath(folder);
            writeFile(QStringLiteral("WinSys/readme.txt"), "другие файлы");
            // The read-only file checks that removing the folder does not depend on its files
            // being writable.
            QFile::setPermissions(data.file(QStringLiteral("WinSys/readme.txt")),
                                  QFileDevice::ReadOwner);
        }
        if (c.waitingUpdater)
            writeFile(QStringLiteral("WinSys/Update.exe"), "new");
        if (c.blockRename) {
            // A folder in place of the temporary name makes the copy fail.
            QDir().mkpath(updater + QStringLiteral(".new/x"));
        }
        support::ApplyUpdaterFile();
        EXPECT_EQ(readFile(updater), c.updaterAfter) << c.name;
        EXPECT_EQ(QFileInfo(folder).isDir(), c.folderAfter) << c.name;
        if (c.folderAfter) {
            EXPECT_EQ(readFile(data.file(QStringLiteral("WinSys/Update.exe"))),
                      QStringLiteral("new"))
                << c.name;
        }
        // The blocking folder is removed so it cannot make the next case fail.
        QDir(updater + QStringLiteral(".new")).removeRecursively();
    }
}

// Links at "WinSys" or at its updater lead nowhere: they are removed as links, and the files
// outside stay as they were.
TEST_F(UpdaterTest, LinksAreRemovedNeverFollowed) {
    QTemporaryDir outside;
    const QString theirs = QDir(outside.path()).filePath(QStringLiteral("Update.exe"));
    {
        QFile f(theirs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("чужой");
    }
    const QString folder = data.file(QStringLiteral("WinSys"));
    const QString updater = data.file(QStringLiteral("Update.exe"));
    writeFile(QStringLiteral("Update.exe"), "old");
    ASSERT_TRUE(QFile::link(outside.path(), folder));
    support::ApplyUpdaterFile();
    // exists() follows the link and reports false when the link is dangling, so isSymLink() also
    // checks that the link itself is gone.
    EXPECT_FALSE(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink());

    QDir().mkpath(folder);
    // A real WinSys folder whose updater is a link to a file outside: the folder goes, the old
    // updater stays, and the outside file keeps its content.
    ASSERT_TRUE(QFile::link(theirs, folder + QStringLiteral("/Update.exe")));
    support::ApplyUpdaterFile();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readFile(updater), QStringLiteral("old"));
    EXPECT_EQ(readFile(theirs), QStringLiteral("чужой"));
}

} // namespace
