#include "wheelscroll.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace core {

namespace {

constexpr int Notch = 120;
const char* const CarryProperty = "snedaraWheelDelta";
const char* const HookedProperty = "snedaraWheelHooked";

// Rows the grid shows at once, for a desktop set to scroll a screen per notch.
int visibleRows(QAbstractItemView* grid) {
    const int row = grid->sizeHintForRow(0);
    return row > 0 ? std::max(1, grid->viewport()->height() / row) : 1;
}

class WheelFilter : public QObject {
public:
    WheelFilter(QAbstractItemView* grid, QObject* parent) : QObject(parent), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        ScrollGridByWheel(m_grid, static_cast<QWheelEvent*>(event));
        return true; // the grid's own handling would scroll a second time
    }

private:
    QAbstractItemView* m_grid;
};

} // namespace

int ScrollGridByWheel(QAbstractItemView* grid, QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    const int rotation = delta + grid->property(CarryProperty).toInt();
    // Away from the user scrolls up.
    const int notches = -(rotation / Notch);
    const bool shiftAlone = event->modifiers() == Qt::ShiftModifier;
    const int factor = shiftAlone && std::abs(delta) == Notch ? 10 : 1;
    int lines = QApplication::wheelScrollLines();
    if (lines <= 0)
        lines = visibleRows(grid);
    const int rows = notches * lines * factor;
    grid->setProperty(CarryProperty, rotation % Notch);
    if (rows == 0)
        return 0;
    QScrollBar* bar = grid->verticalScrollBar();
    const int step = grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                         ? 1
                         : std::max(1, grid->sizeHintForRow(0));
    // The bar keeps the grid within its rows.
    bar->setValue(bar->value() + rows * step);
    return rows;
}

void HookMouseWheel(QWidget* window) {
    if (!window || window->property(HookedProperty).toBool())
        return;
    window->setProperty(HookedProperty, true);
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
        // The lists of choice boxes are windows of their own, not grids of this window.
        if (grid->window() != window->window())
            continue;
        grid->viewport()->installEventFilter(new WheelFilter(grid, grid));
    }
}

} // namespace core
