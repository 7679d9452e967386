#pragma once

#include <QObject>
#include <QPoint>

class QTableView;

namespace planmenu {

// Keeps the first row and the first column of a grid in place while the rest scrolls. Three
// views over the grid's own model and selection lie over the top band, the left band and
// their corner of its viewport, each following the grid's sizes, spans and scrolling; the
// grid itself keeps its row and column numbers, so a cell is the same cell in every view.
// The bands take no mouse or key input of their own: the window hands their mouse events to
// the grid's handlers (see cellAt) and the grid keeps the focus.
class FrozenBand : public QObject {
public:
    explicit FrozenBand(QTableView* grid);

    // Takes over the grid's row heights, column widths, hidden rows and columns and the spans
    // of the first row; call after every fill of the grid.
    void sync();
    // The row and column under a point of the grid's viewport, the bands first: a point over
    // the top band lies in row 0, one over the left band in column 0.
    int rowAt(const QPoint& position) const;
    int columnAt(const QPoint& position) const;
    // Scrolls the grid so that the cell shows beside the bands, not under them.
    void keepClear(int row, int column);
    // Whether the widget is the viewport of one of the bands.
    bool isBandViewport(const QObject* widget) const;

    QTableView* topBand() const { return m_top; }
    QTableView* leftBand() const { return m_left; }
    QTableView* corner() const { return m_corner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeBand();
    void place();
    int bandHeight() const;
    int bandWidth() const;

    QTableView* m_grid;
    QTableView* m_top;
    QTableView* m_left;
    QTableView* m_corner;
};

} // namespace planmenu
