#include "core/actionlog.h"
#include "support/tempdatafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void growTo(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(size));
}

TEST(ActionLog, EntriesCarryDateAndTimeBeforeTheText) {
    TempDataFolder data; // today is 15.03.2026 10:30:00
    core::WriteLog(QStringLiteral("Открыто главное окно"));
    core::WriteLog(QString());
    EXPECT_EQ(QString::fromUtf8(readAll(core::ActionLogPath())),
              QStringLiteral("15.03.2026 (10:30:00): Открыто главное окно\n\r\n"
                             "15.03.2026 (10:30:00): \n\r\n"));
}

// The journal is written only as a file of the data folder: a link standing at its name is
// never written nor copied through, and a FIFO is never waited on.
TEST(ActionLog, NothingIsWrittenThroughALinkOrIntoAFifo) {
    TempDataFolder data;
    QTemporaryDir outside;
    const QString diary = QDir(outside.path()).filePath(QStringLiteral("дневник.txt"));
    {
        QFile f(diary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16 << 20, 'x')); // past the size at which a journal is moved
    }
    ASSERT_TRUE(QFile::link(diary, core::ActionLogPath()));
    core::WriteLog(QStringLiteral("Открыто главное окно"));
    EXPECT_EQ(QFileInfo(diary).size(), 16 << 20);
    EXPECT_TRUE(QFileInfo(core::ActionLogPath()).isSymLink());
    EXPECT_FALSE(QFile::exists(core::ActionLogBackupPath()));

    ASSERT_TRUE(QFile::remove(core::ActionLogPath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(core::ActionLogPath()).constData(), 0600), 0);
    core::WriteLog(QStringLiteral("Открыто главное окно"));
}

TEST(ActionLog, TheJournalMovesToTheBackupPastFifteenMegabytes) {
    TempDataFolder data;
    const QString log = core::ActionLogPath();
    const QByteArray entry = "15.03.2026 (10:30:00): x\n\r\n";
    // 15 733 882 bytes after the write rounds to 15.00 MB and stays.
    core::WriteLog(QStringLiteral("x"));
    growTo(log, 15733882 - entry.size());
    core::WriteLog(QStringLiteral("x"));
    EXPECT_EQ(QFile(log).size(), 15733882);
    EXPECT_FALSE(QFile::exists(core::ActionLogBackupPath()));

    // One byte more crosses the limit: the entry that crossed it ends the backup.
    growTo(log, 15733883 - entry.size());
    core::WriteLog(QStringLiteral("последняя"));
    EXPECT_FALSE(QFile::exists(log));
    const QByteArray backup = readAll(core::ActionLogBackupPath());
    EXPECT_TRUE(backup.endsWith(QStringLiteral("последняя\n\r\n").toUtf8()));

    core::WriteLog(QStringLiteral("новый"));
    EXPECT_EQ(readAll(log), QStringLiteral("15.03.2026 (10:30:00): новый\n\r\n").toUtf8());

    // A second rotation replaces the backup.
    growTo(log, 16 * 1048576);
    core::WriteLog(QStringLiteral("вторая"));
    EXPECT_EQ(QFile(core::ActionLogBackupPath()).size(),
              16 * 1048576 + QStringLiteral("15.03.2026 (10:30:00): вторая\n\r\n").toUtf8().size());
}

// However large the journal has grown (a sparse file of 20 GB), it is moved, not copied:
// the backup is the same file.
TEST(ActionLog, AHugeJournalIsMovedNotCopied) {
    TempDataFolder data;
    const QString log = core::ActionLogPath();
    core::WriteLog(QStringLiteral("x"));
    growTo(log, 20LL << 30);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &before), 0);
    core::WriteLog(QStringLiteral("последняя"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(core::ActionLogBackupPath()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(QFile::exists(log));
}

TEST(ActionLog, TheJournalStaysWhenItsBackupCannotBeWritten) {
    TempDataFolder data;
    const QString log = core::ActionLogPath();
    core::WriteLog(QStringLiteral("x"));
    growTo(log, 16 * 1048576);
    // A folder in the backup's place makes every move fail.
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("logger_backup/старое")));
    core::WriteLog(QStringLiteral("не потеряна"));
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_TRUE(readAll(log).endsWith(QStringLiteral("не потеряна\n\r\n").toUtf8()));
}

TEST(ActionLog, TheTransitionProtocolCarriesNoDate) {
    TempDataFolder data;
    const QString path = data.file(QStringLiteral("logNewSanpin.txt"));
    core::WriteSanpinLog(QStringLiteral("Продукт: Молоко"), true);
    core::WriteSanpinLog(QStringLiteral("Продукт: Сыр"), false);
    EXPECT_EQ(QString::fromUtf8(readAll(path)),
              QStringLiteral("Продукт: Молоко\n\r\nПродукт: Сыр\n\r\n"));
    core::WriteSanpinLog(QStringLiteral("заново"), true);
    EXPECT_EQ(QString::fromUtf8(readAll(path)), QStringLiteral("заново\n\r\n"));
}

} // namespace
