/*
 * Saves and restores the main window's position, size and maximised state in the settings section.
 * Values are measured in twips (1440 per inch) and converted through the primary screen's logical
 * DPI. RestoreMainWindowPlacement reads the stored values; a missing value defaults to 80% of the
 * primary work area with a 10% margin. It places the window, then checks the stored rectangle
 * against the work area of the screen the window is on, falling back to that default there if it
 * lies outside. A stored value that is not a number sends the window to a fixed place.
 * StoreMainWindowPlacement writes the same keys.
 */
#include "placement.h"

#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <cmath>
#include <stdexcept>

namespace mainwindow {

namespace {

const QString kLeft = QStringLiteral("MainLeft");
const QString kTop = QStringLiteral("MainTop");
const QString kWidth = QStringLiteral("MainWidth");
const QString kHeight = QStringLiteral("MainHeight");
const QString kState = QStringLiteral("MainState");

double twipsPerPixelX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no screen, or a DPI of zero, 96 is assumed: 1440 / 96 gives 15 twips per pixel.
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double twipsPerPixelY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

ScreenRect toRect(const QRect& r) {
    // right and bottom are left + width and top + height, one past the last pixel, unlike
    // QRect::right() and bottom().
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

ScreenRect workAreaTwips(bool primaryOnly, const QWidget* window) {
    return PixelsToTwipsRect(GetMonitorWorkArea(primaryOnly, window), twipsPerPixelX(),
                             twipsPerPixelY());
}

// A stored number, read with either decimal separator; a text that is no number fails.
double readNumber(const QString& key, double fallback) {
    const QString text = settings::GetSetting(settings::SectionSettings, key);
    // An empty or missing value gives the fallback. A non-number throws, and
    // RestoreMainWindowPlacement catches it.
    if (text.isEmpty())
        return fallback;
    const auto value = vb::CDbl(text);
    if (!value)
        throw std::runtime_error("not a number");
    return *value;
}

void placeTwips(QMainWindow* window, double left, double top, double width, double height) {
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    // Twips are rounded to whole pixels, so 1500 twips at 15 per pixel becomes 100. Width and
    // height are taken as absolute values.
    window->move(static_cast<int>(std::lround(left / tx)), static_cast<int>(std::lround(top / ty)));
    window->resize(static_cast<int>(std::lround(std::abs(width) / tx)),
                   static_cast<int>(std::lround(std::abs(height) / ty)));
}

void placeDefault(QMainWindow* window, const ScreenRect& a) {
    // The window gets 80% of the area with a 10% margin on each side, so it sits centred. An area
    // of 28800 by 16200 twips gives 23040 by 12960 at 2880, 1620.
    placeTwips(window, a.left + (a.right - a.left) * 0.1, a.top + (a.bottom - a.top) * 0.1,
               (a.right - a.left) * 0.8, (a.bottom - a.top) * 0.8);
    window->setWindowState(Qt::WindowNoState);
}

QString numberText(double twips) {
    // The value is narrowed to float before formatting, so the stored text carries single
    // precision.
    return vb::NumberToText(static_cast<double>(static_cast<float>(twips)));
}

} // namespace

ScreenRect GetMonitorWorkArea(bool primaryOnly, const QWidget* window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    // The window's own screen is looked for only when primaryOnly is false, a window is given and
    // there is more than one screen; otherwise the primary work area is used.
    if (!primaryOnly && window && QGuiApplication::screens().size() > 1) {
        const QPoint centre = window->frameGeometry().center();
        const QScreen* nearest = QGuiApplication::screenAt(centre);
        if (!nearest) {
            // Off every screen: the screen whose work area lies closest to the window.
            long best = -1;
            for (const QScreen* s : QGuiApplication::screens()) {
                const QRect r = s->availableGeometry();
                // On each axis this is the distance from the centre to the work area, zero when
                // inside it. A centre at x 2500 against an area spanning 0 to 1919 gives dx 581.
                // Squared distances are compared, so no square root is needed.
                const long dx = std::max({0, r.left() - centre.x(), centre.x() - r.right()});
                const long dy = std::max({0, r.top() - centre.y(), centre.y() - r.bottom()});
                const long d = dx * dx + dy * dy;
                if (best < 0 || d < best) {
                    best = d;
                    nearest = s;
                }
            }
        }
        if (nearest)
            return toRect(nearest->availableGeometry());
    }
    return toRect(primary->availableGeometry());
}

ScreenRect PixelsToTwipsRect(const ScreenRect& pixels, double twipsPerPixelXValue,
                             double twipsPerPixelYValue) {
    // Each edge is scaled and rounded to a whole twip: 1920 pixels at 15 twips per pixel give
    // 28800.
    auto conv = [](int v, double f) { return static_cast<int>(vb::Round(v * f, 0)); };
    return {conv(pixels.left, twipsPerPixelXValue), conv(pixels.top, twipsPerPixelYValue),
            conv(pixels.right, twipsPerPixelXValue), conv(pixels.bottom, twipsPerPixelYValue)};
}

bool WindowInsideWorkArea(const ScreenRect& w, const ScreenRect& a) {
    // Each edge may overhang the area by 120 twips, which is 8 pixels at 96 DPI, and still count
    // as inside.
    constexpr int tolerance = 120;
    auto within = [](int v, int low, int high) {
        return low - tolerance <= v && v <= high + tolerance;
    };
    return within(w.left, a.left, a.right) && within(w.top, a.top, a.bottom) &&
           within(w.right, a.left, a.right) && within(w.bottom, a.top, a.bottom);
}

void RestoreMainWindowPlacement(QMainWindow* window) {
    try {
        // The defaults come from the primary screen's work area.
        const ScreenRect a = workAreaTwips(true, window);
        const double left = readNumber(kLeft, a.left + (a.right - a.left) * 0.1);
        const double top = readNumber(kTop, a.top + (a.bottom - a.top) * 0.1);
        const double width = readNumber(kWidth, std::abs((a.right - a.left) * 0.8));
        const double height = readNumber(kHeight, std::abs((a.bottom - a.top) * 0.8));
        placeTwips(window, left, top, width, height);
        const double state = readNumber(kState, 0);
        // Only a stored 2 maximises. A stored 1, from a minimised window, reopens in the normal
        // state.
        window->setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);

        // The check uses the work area of the screen the window now lies on, which need not be the
        // primary one.
        const ScreenRect b = workAreaTwips(false, window);
        // The stored twips are checked, not the window's pixel geometry after rounding.
        const ScreenRect placed{static_cast<int>(std::lround(left)),
                                static_cast<int>(std::lround(top)),
                                static_cast<int>(std::lround(left + width)),
                                static_cast<int>(std::lround(top + height))};
        if (!WindowInsideWorkArea(placed, b))
            placeDefault(window, b);
    } catch (const std::exception&) {
        // At 15 twips per pixel this puts the window at 67, 67 with a size of 667 by 467 pixels.
        placeTwips(window, 1000, 1000, 10000, 7000);
        window->setWindowState(Qt::WindowNoState);
    }
}

void StoreMainWindowPlacement(const QMainWindow* window) {
    const Qt::WindowStates states = window->windowState();
    const int state = states.testFlag(Qt::WindowMinimized)   ? 1
                      : states.testFlag(Qt::WindowMaximized) ? 2
                                                             : 0;
    // For a minimised window, the previously stored position and size are kept and only the state
    // is written.
    if (state != 1) {
        // Stored as the restore places it: the frame's corner (what move() sets) and the
        // inner size (what resize() sets), so that the window reopens exactly where it was.
        // A maximised window keeps the placement it returns to when restored.
        QPoint corner = window->pos();
        QSize size = window->size();
        if (state == 2) {
            const QRect normal = window->normalGeometry();
            // normalGeometry is the inner area, so the frame offset is subtracted. An inner
            // top-left of (108, 131) with a frame offset of (8, 31) gives the corner (100, 100).
            corner = normal.topLeft() - (window->geometry().topLeft() - window->pos());
            size = normal.size();
        }
        const double tx = twipsPerPixelX();
        const double ty = twipsPerPixelY();
        settings::SaveSetting(settings::SectionSettings, kLeft, numberText(corner.x() * tx));
        settings::SaveSetting(settings::SectionSettings, kTop, numberText(corner.y() * ty));
        settings::SaveSetting(settings::SectionSettings, kWidth, numberText(size.width() * tx));
        settings::SaveSetting(settings::SectionSettings, kHeight, numberText(size.height() * ty));
    }
    // The state is written in every case: 0 for normal, 1 for minimised, 2 for maximised.
    settings::SaveSetting(settings::SectionSettings, kState, QString::number(state));
}

} // namespace mainwindow
