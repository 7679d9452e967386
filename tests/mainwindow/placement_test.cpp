// The edges of the main window's placement: the first start, the tolerance of the work
// area, a window stored maximised or minimised, and a stored value that is no number.
#include "mainwindow/placement.h"

#include "settings/appsettings.h"
#include "support/tempdatafolder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <cmath>

namespace {

using mainwindow::ScreenRect;

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // At the standard 1440 twips per inch, a screen at 96 logical dots per inch gives 15 twips
        // per pixel; every expected rectangle below is derived from this value and the primary
        // screen's available area, so the checks follow whatever screen the test runs on.
        tpp = 1440.0 / screen->logicalDotsPerInchX();
        area = screen->availableGeometry();
    }
    // All five keys are written on every call, so each case in the table test replaces the whole
    // placement left by the case before it.
    void store(const QString& left, const QString& top, const QString& width, const QString& height,
               const QString& state) {
        const QString values[] = {left, top, width, height, state};
        const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight", "MainState"};
        for (int i = 0; i < 5; ++i)
            settings::SaveSetting(settings::SectionSettings, QString::fromLatin1(keys[i]),
                                  values[i]);
    }
    // The area in twips, as the placement computes with it.
    double twips(int pixels) const { return pixels * tpp; }
    // Rounds to a whole twip, the form in which the tests store placements as text.
    QString text(double value) const { return QString::number(std::lround(value)); }
    int pixels(double twipsValue) const { return static_cast<int>(std::lround(twipsValue / tpp)); }
    // Insets the window by a tenth of the area on each side and sizes it at eight tenths, all
    // computed in twips. On a 1920 by 1080 area at 15 twips per pixel, the width is 28800 twips,
    // which gives a 192-pixel left offset and a width of 1536 pixels.
    QRect defaultPlace() const {
        return QRect(area.left() + pixels(twips(area.width()) * 0.1),
                     area.top() + pixels(twips(area.height()) * 0.1),
                     pixels(twips(area.width()) * 0.8), pixels(twips(area.height()) * 0.8));
    }

    // Google Test builds a new fixture for each test, so each test gets its own instance of this
    // member.
    TempDataFolder data;
    double tpp = 15;
    QRect area;
};

TEST_F(PlacementTest, WorkAreaToleranceIsOneHundredTwentyTwips) {
    const ScreenRect a{0, 0, 12000, 9000};
    // Each edge may lie up to 120 twips outside the area, and 121 on any edge is rejected.
    EXPECT_TRUE(mainwindow::WindowInsideWorkArea({-120, -120, 12120, 9120}, a));
    EXPECT_FALSE(mainwindow::WindowInsideWorkArea({0, 0, 12121, 9000}, a));
    EXPECT_FALSE(mainwindow::WindowInsideWorkArea({0, 0, 12000, 9121}, a));
    EXPECT_FALSE(mainwindow::WindowInsideWorkArea({-121, 0, 12000, 9000}, a));
    // The horizontal factor 15 scales left and right, and the vertical factor 12.5 scales top and
    // bottom, so the bottom pixel 5 becomes 62.5.
    const ScreenRect converted = mainwindow::PixelsToTwipsRect({1, 2, 3, 5}, 15, 12.5);
    EXPECT_EQ(converted.left, 15);
    EXPECT_EQ(converted.top, 25);
    EXPECT_EQ(converted.right, 45);
    EXPECT_EQ(converted.bottom, 62); // 62.5 to the even neighbour
}

// Nothing has been stored in the new data folder, so restore has no placement to read.
TEST_F(PlacementTest, FirstStartTakesTheMiddleOfTheWorkArea) {
    QMainWindow window;
    mainwindow::RestoreMainWindowPlacement(&window);
    EXPECT_EQ(QRect(window.pos(), window.size()), defaultPlace());
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
}

TEST_F(PlacementTest, StoredPlacementsOutsideOrBrokenFallBack) {
    const double w = twips(area.width()) / 2;
    const double h = twips(area.height()) / 2;
    const double right = twips(area.left() + area.width());
    struct Case {
        const char* what;
        QString left, top, width, height, state;
        QRect expected;
        Qt::WindowStates windowState;
    };
    // The minimised case expects its stored position and size converted back to pixels, with only
    // the state reset.
    const QRect stored(pixels(twips(area.left()) + 300), pixels(twips(area.top()) + 300), pixels(w),
                       pixels(h));
    // The 121-twip case stores the maximised state "2" but expects a normal window, so a rejected
    // placement drops its stored state too. A left value that is no number gives fixed twip
    // values, not the work-area default.
    const Case cases[] = {
        {"closed minimised reopens normal", text(twips(area.left()) + 300),
         text(twips(area.top()) + 300), text(w), text(h), QStringLiteral("1"), stored,
         Qt::WindowNoState},
        {"right edge 120 twips beyond stays", text(right + 120 - w), text(twips(area.top())),
         text(w), text(h), QStringLiteral("0"),
         QRect(pixels(right + 120 - w), area.top(), pixels(w), pixels(h)), Qt::WindowNoState},
        {"right edge 121 twips beyond", text(right + 121 - w), text(twips(area.top())), text(w),
         text(h), QStringLiteral("2"), defaultPlace(), Qt::WindowNoState},
        {"left is no number", QStringLiteral("слева"), text(0), text(w), text(h),
         QStringLiteral("0"), QRect(pixels(1000), pixels(1000), pixels(10000), pixels(7000)),
         Qt::WindowNoState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.left, c.top, c.width, c.height, c.state);
        QMainWindow window;
        mainwindow::RestoreMainWindowPlacement(&window);
        EXPECT_EQ(QRect(window.pos(), window.size()), c.expected);
        EXPECT_EQ(window.windowState(), c.windowState);
    }
}

// When the stored rectangle equals the work area and the state is "2", the window reopens
// maximised.
TEST_F(PlacementTest, StoredMaximisedOpensMaximised) {
    store(text(twips(area.left())), text(twips(area.top())), text(twips(area.width())),
          text(twips(area.height())), QStringLiteral("2"));
    QMainWindow window;
    mainwindow::RestoreMainWindowPlacement(&window);
    EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
}

} // namespace
