#include "wheelscroll.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr int Notch = 120;
const char* const CarryProperty = "snedaraWheelDelta";
const char* const HookedProperty = "snedaraWheelHooked";
const char* const FilterName = "snedaraWheelFilter";

// Whether the view lies inside another view of the window, over part of it.
bool overlaysAnotherView(const QAbstractItemView* view) {
    for (const QWidget* w = view->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

// The grids of the window that the hook serves: its own item views, not the lists of its
// choice boxes (windows of their own) nor the views that lie over another view.
QList<QAbstractItemView*> hookedGrids(QWidget* window) {
    QList<QAbstractItemView*> grids;
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>())
        if (grid->window() == window->window() && !overlaysAnotherView(grid))
            grids << grid;
    return grids;
}

// Rows the grid shows at once, for a desktop set to scroll a screen per notch.
int visibleRows(QAbstractItemView* grid) {
    const int row = grid->sizeHintForRow(0);
    return row > 0 ? std::max(1, grid->viewport()->height() / row) : 1;
}

class WheelFilter : public QObject {
public:
    WheelFilter(QAbstractItemView* grid, QObject* parent) : QObject(parent), m_grid(grid) {
        setObjectName(QString::fromLatin1(FilterName));
    }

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
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // The bar keeps the grid within its rows.
        bar->setValue(bar->value() + rows);
        return rows;
    }
    // Scrolled by pixels, the grid moves row by row all the same: the row at the top goes
    // down or up by the rows, and stands at the top.
    const QAbstractItemModel* model = grid->model();
    const QModelIndex top = grid->indexAt(QPoint(0, 0));
    if (!model || model->rowCount(grid->rootIndex()) == 0 || !top.isValid()) {
        bar->setValue(bar->value() + rows * std::max(1, grid->sizeHintForRow(0)));
        return rows;
    }
    const int last = model->rowCount(grid->rootIndex()) - 1;
    const int target = std::clamp(top.row() + rows, 0, last);
    const QRect at = grid->visualRect(model->index(target, 0, grid->rootIndex()));
    bar->setValue(bar->value() + at.top());
    return rows;
}

void HookMouseWheel(QWidget* window) {
    if (!window || window->property(HookedProperty).toBool())
        return;
    window->setProperty(HookedProperty, true);
    for (QAbstractItemView* grid : hookedGrids(window))
        grid->viewport()->installEventFilter(new WheelFilter(grid, grid));
}

void UnhookMouseWheel(QWidget* window) {
    if (!window || !window->property(HookedProperty).toBool())
        return;
    window->setProperty(HookedProperty, false);
    for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>())
        for (QObject* filter : grid->findChildren<QObject*>(QString::fromLatin1(FilterName),
                                                            Qt::FindDirectChildrenOnly))
            delete filter; // removes itself from the viewport's filters
}

} // namespace core
