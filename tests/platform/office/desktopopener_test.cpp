// The desktop's opener: whether a program took a file is told from what the desktop names for
// its type and from the opener's exit status, never from the opener having started.
#include "office/documentopener.h"
#include "support/fakedesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Руководство пользователя.pdf"));
};

TEST_F(DesktopOpenerTest, NoProgramForTheTypeAndAFailingOpenerMeanNothingTookTheFile) {
    const FakeDesktop desktop(QString(), QStringLiteral("echo 'no method available' >&2; exit 3"));
    EXPECT_FALSE(office::openInDesktop(QUrl::fromLocalFile(file)));
    EXPECT_EQ(desktop.opened(), QStringList{file});
    EXPECT_FALSE(office::openInDesktop(QUrl::fromLocalFile(dir.path())));
    EXPECT_FALSE(office::openInDesktop(QUrl(QStringLiteral("https://example.org/docs/"))));
}

TEST_F(DesktopOpenerTest, AProgramNamedForTheTypeOrFoundByTheOpenerTakesTheFile) {
    {
        const FakeDesktop desktop(QStringLiteral("viewer.desktop"), QStringLiteral("exit 0"));
        EXPECT_TRUE(office::openInDesktop(QUrl::fromLocalFile(file)));
        EXPECT_EQ(desktop.opened(5000), QStringList{file});
    }
    {
        // The opener found a program of its own (a browser) and ended well.
        const FakeDesktop desktop(QString(), QStringLiteral("exit 0"));
        EXPECT_TRUE(office::openInDesktop(QUrl::fromLocalFile(file)));
    }
    {
        // The opener runs the program it found in its own place and has not ended.
        const FakeDesktop desktop(QString(), QStringLiteral("sleep 8"));
        EXPECT_TRUE(office::openInDesktop(QUrl::fromLocalFile(file)));
    }
}

} // namespace
