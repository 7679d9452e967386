// The desktop's opener: whether a program took a file is told from what the desktop names for
// its type and from the opener's exit status when it ends, however long that takes, never from
// the opener having started.
#include "office/documentopener.h"
#include "support/fakedesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    // Opens the target and waits for the desktop's answer: whether it told "not shown" within
    // the wait.
    static bool toldNotShown(const QUrl& target, int waitMs) {
        auto told = std::make_shared<bool>(false);
        office::openInDesktop(target, [told] { *told = true; });
        return QTest::qWaitFor([told] { return *told; }, waitMs);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Руководство пользователя.pdf"));
};

TEST_F(DesktopOpenerTest, NoProgramForTheTypeAndAFailingOpenerMeanNothingTookTheFile) {
    // A slow opener, as on a busy machine, still has its failure told.
    const FakeDesktop desktop(QString(),
                              QStringLiteral("sleep 2; echo 'no method available' >&2; exit 3"));
    EXPECT_TRUE(toldNotShown(QUrl::fromLocalFile(file), 20000));
    EXPECT_EQ(desktop.opened(), QStringList{file});
    EXPECT_TRUE(toldNotShown(QUrl::fromLocalFile(dir.path()), 20000));
    EXPECT_TRUE(toldNotShown(QUrl(QStringLiteral("https://example.org/docs/")), 20000));
}

TEST_F(DesktopOpenerTest, AProgramNamedForTheTypeOrFoundByTheOpenerTakesTheFile) {
    {
        const FakeDesktop desktop(QStringLiteral("viewer.desktop"), QStringLiteral("exit 3"));
        // Handed over at once: what the opener answers afterwards is the program's own affair.
        EXPECT_FALSE(toldNotShown(QUrl::fromLocalFile(file), 1000));
        EXPECT_EQ(desktop.opened(5000), QStringList{file});
    }
    {
        // The opener found a program of its own (a browser) and ended well.
        const FakeDesktop desktop(QString(), QStringLiteral("exit 0"));
        EXPECT_FALSE(toldNotShown(QUrl::fromLocalFile(file), 1000));
        EXPECT_EQ(desktop.opened(), QStringList{file});
    }
}

} // namespace
