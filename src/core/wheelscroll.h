#pragma once

class QAbstractItemView;
class QWheelEvent;
class QWidget;

namespace core {

// Makes the mouse wheel scroll the grids of a window evenly: the grid under the pointer
// scrolls by the notches turned times the desktop's lines per notch, ten times as far for
// one notch with only Shift held, and never past its first or last row. Parts of a notch
// (from fine-grained wheels) add up per grid until they make a whole one. A window hooks
// itself once when it loads; grids added later are not hooked. A view that lies over
// another view (a frozen band) is part of the view under it and is not hooked of its own.
void HookMouseWheel(QWidget* window);
// Gives the grids of a hooked window their own wheel handling back, as the window unloads.
void UnhookMouseWheel(QWidget* window);

// Scrolls the grid for one wheel event as the hook does; answers the rows scrolled. For
// the hook and its tests.
int ScrollGridByWheel(QAbstractItemView* grid, QWheelEvent* event);

} // namespace core
