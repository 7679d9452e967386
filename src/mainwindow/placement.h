#pragma once

class QWidget;
class QMainWindow;

// The main window reopens where the user left it: position and size in twips and the
// window state, kept in section "Settings", with a sensible default when the stored
// placement lies off the screens that are attached now. The position is that of the
// window's frame and the size that of its inside, as the window is placed and sized.
namespace mainwindow {

// left, top, right, bottom.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The work area of the primary screen, or with primaryOnly false that of the screen
// nearest to the window; in pixels.
ScreenRect GetMonitorWorkArea(bool primaryOnly, const QWidget* window);
ScreenRect PixelsToTwipsRect(const ScreenRect& pixels, double twipsPerPixelX,
                             double twipsPerPixelY);
// Whether every corner lies inside the area widened by 120 twips on each side.
bool WindowInsideWorkArea(const ScreenRect& window, const ScreenRect& area);

// Places the window from the settings; called before it is first shown.
void RestoreMainWindowPlacement(QMainWindow* window);
// Stores the placement as the window leaves: position and size unless minimised, and
// the window state always.
void StoreMainWindowPlacement(const QMainWindow* window);

} // namespace mainwindow
