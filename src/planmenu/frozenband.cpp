/*
 * Keeps a grid's first row and first column in place by laying three header-less table views over
 * the edges and the corner of its viewport. The constructor builds these bands on the grid's own
 * model and selection model. It then ties them to the grid's scroll bars, its header resizes and
 * its current-cell changes. sync copies sizes, hidden flags and first-row spans after each fill,
 * and place sets the bands over the viewport. rowAt, columnAt and keepClear let the window treat
 * the band area as row 0 or column 0 and keep the current cell out from under the bands.
 */
#include "frozenband.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace planmenu {

// The grid must already have its model and selection model, since makeBand shares both and the
// currentChanged connection below uses the selection model.
FrozenBand::FrozenBand(QTableView* grid) : QObject(grid), m_grid(grid) {
    // Scrolling by pixels lets every cell come out from under the bands.
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_top = makeBand();
    m_left = makeBand();
    m_corner = makeBand();
    // Putting the viewport under the top band keeps the grid's cells below the overlays; place
    // raises all three bands again each time.
    m_grid->viewport()->stackUnder(m_top);
    // The viewport's resize events reach eventFilter, which places the bands again.
    m_grid->viewport()->installEventFilter(this);
    // Each band follows the grid's scrolling along its own direction, also when its range
    // is laid out after the grid has scrolled.
    const auto follow = [this](QScrollBar* from, QScrollBar* to) {
        connect(from, &QScrollBar::valueChanged, to, &QScrollBar::setValue);
        // A band's scroll range can change after the grid has scrolled, for example when sync sets
        // widths. A value set earlier is clamped to the old range, so it is read again from the
        // grid.
        connect(to, &QScrollBar::rangeChanged, this, [from, to] { to->setValue(from->value()); });
    };
    follow(m_grid->horizontalScrollBar(), m_top->horizontalScrollBar());
    follow(m_grid->verticalScrollBar(), m_left->verticalScrollBar());
    // A resize of a grid column is mirrored in the top band. Column 0 also sets the width of the
    // left band and the corner, so the overlays are placed again.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                m_top->setColumnWidth(column, size);
                if (column == 0) {
                    m_left->setColumnWidth(0, size);
                    m_corner->setColumnWidth(0, size);
                    place();
                }
            });
    // Row 0 sets the height of the top band and the corner, so only its resize places the overlays
    // again.
    connect(m_grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) {
                m_left->setRowHeight(row, size);
                if (row == 0) {
                    m_top->setRowHeight(0, size);
                    m_corner->setRowHeight(0, size);
                    place();
                }
            });
    // The grid scrolls to its current cell; the cell must not end under a band.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    keepClear(current.row(), current.column());
            });
}

// Because the band shares the grid's selection model, a selection shows in every view at once. It
// moves only by the grid's scroll values, since it has no scroll bars, focus, editing or
// auto-scroll of its own.
QTableView* FrozenBand::makeBand() {
    auto* band = new QTableView(m_grid);
    band->setModel(m_grid->model());
    band->setSelectionModel(m_grid->selectionModel());
    band->horizontalHeader()->hide();
    band->verticalHeader()->hide();
    band->setFrameShape(QFrame::NoFrame);
    band->setFocusPolicy(Qt::NoFocus);
    band->setAutoScroll(false);
    band->setEditTriggers(QAbstractItemView::NoEditTriggers);
    band->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    band->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    band->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    band->setWordWrap(m_grid->wordWrap());
    band->setShowGrid(m_grid->showGrid());
    band->viewport()->installEventFilter(this);
    // The band stays hidden until place finds a nonzero size for it.
    band->hide();
    return band;
}

int FrozenBand::bandHeight() const {
    // The height is 0 when the grid has no rows or row 0 is hidden; place then hides the top band
    // and the corner.
    return m_grid->model()->rowCount() == 0 || m_grid->isRowHidden(0) ? 0 : m_grid->rowHeight(0);
}

int FrozenBand::bandWidth() const {
    return m_grid->model()->columnCount() == 0 || m_grid->isColumnHidden(0)
               ? 0
               : m_grid->columnWidth(0);
}

void FrozenBand::sync() {
    const int rows = m_grid->model()->rowCount();
    const int columns = m_grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        const bool hidden = m_grid->isColumnHidden(c);
        m_top->setColumnHidden(c, hidden);
        if (!hidden)
            m_top->setColumnWidth(c, m_grid->columnWidth(c));
    }
    for (int r = 0; r < rows; ++r) {
        const bool hidden = m_grid->isRowHidden(r);
        m_left->setRowHidden(r, hidden);
        if (!hidden)
            m_left->setRowHeight(r, m_grid->rowHeight(r));
    }
    // These take their sizes from bandHeight and bandWidth, so a hidden first row or column gives
    // a band of zero size.
    if (rows > 0) {
        m_top->setRowHeight(0, bandHeight());
        m_corner->setRowHeight(0, bandHeight());
    }
    if (columns > 0) {
        m_left->setColumnWidth(0, bandWidth());
        m_corner->setColumnWidth(0, bandWidth());
    }
    // Only row 0's spans matter, since the top band shows just that row. A span of 3 at column 2
    // is copied, and c jumps to 4, so the loop goes on at column 5.
    m_top->clearSpans();
    for (int c = 0; rows > 0 && c < columns; ++c)
        if (const int span = m_grid->columnSpan(0, c); span > 1) {
            m_top->setSpan(0, c, 1, span);
            c += span - 1;
        }
    place();
}

// Each band is clamped to the viewport. A first column 120 wide in a viewport 80 wide gives a left
// band and corner 80 wide. Raising the corner last keeps it over both bands.
void FrozenBand::place() {
    const QRect area = m_grid->viewport()->geometry();
    const int height = std::min(bandHeight(), area.height());
    const int width = std::min(bandWidth(), area.width());
    m_top->setGeometry(area.x(), area.y(), area.width(), height);
    m_left->setGeometry(area.x(), area.y(), width, area.height());
    m_corner->setGeometry(area.x(), area.y(), width, height);
    m_top->setVisible(height > 0);
    m_left->setVisible(width > 0);
    m_corner->setVisible(height > 0 && width > 0);
    m_top->raise();
    m_left->raise();
    m_corner->raise();
    m_top->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value());
    m_left->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}

// The point is in viewport coordinates. The band area always answers 0, because the band shows row
// 0 there even when the grid has scrolled it away.
int FrozenBand::rowAt(const QPoint& position) const {
    if (position.y() >= 0 && position.y() < bandHeight())
        return 0;
    return m_grid->rowAt(position.y());
}

int FrozenBand::columnAt(const QPoint& position) const {
    if (position.x() >= 0 && position.x() < bandWidth())
        return 0;
    return m_grid->columnAt(position.x());
}

// If the row's top is at 10 under a band 25 high, the grid scrolls up by 15, so the row starts
// just below the band. Row 0 and column 0 are skipped because the bands show them.
void FrozenBand::keepClear(int row, int column) {
    if (row > 0 && !m_grid->isRowHidden(row)) {
        const int top = m_grid->rowViewportPosition(row);
        if (top < bandHeight())
            m_grid->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value() -
                                                  (bandHeight() - top));
    }
    if (column > 0 && !m_grid->isColumnHidden(column)) {
        const int left = m_grid->columnViewportPosition(column);
        if (left < bandWidth())
            m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value() -
                                                    (bandWidth() - left));
    }
}

bool FrozenBand::isBandViewport(const QObject* widget) const {
    return widget == m_top->viewport() || widget == m_left->viewport() ||
           widget == m_corner->viewport();
}

bool FrozenBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::Resize)
            place();
        // The grid's viewport still gets its own resize.
        return false;
    }
    // The wheel over a band scrolls the grid.
    if (event->type() == QEvent::Wheel && isBandViewport(watched)) {
        // The event is consumed after it is sent, so a band never scrolls by itself.
        QCoreApplication::sendEvent(m_grid->viewport(), event);
        return true;
    }
    return false;
}

} // namespace planmenu
