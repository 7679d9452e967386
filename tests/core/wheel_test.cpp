// Wheel scrolling of grids: notches times the desktop's lines, ten times with Shift alone,
// within the rows, parts of a notch carried per grid.
#include "core/wheelscroll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        grid = new QTableWidget(40, 2, &window);
        // Per-item scrolling makes the scroll bar value a row number, so top() and setTop() work
        // in rows.
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        layout->addWidget(edit);
        layout->addWidget(grid);
        // Hooking the window covers the grid inside it.
        core::HookMouseWheel(&window);
        window.show();
        // Focus stays on the line edit: the grid under the pointer still takes the wheel.
        edit->setFocus();
        // Three lines per notch is the basis of every expected row below; TearDown restores the
        // desktop's own value saved in savedLines.
        QApplication::setWheelScrollLines(3);
    }
    void TearDown() override { QApplication::setWheelScrollLines(savedLines); }
    // A wheel event on the grid under the pointer, as the desktop sends it.
    void turn(int delta, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QPointF at(20, 20);
        // A delta of 120 is one notch, and a negative delta scrolls down, so top() grows.
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    int top() const { return grid->verticalScrollBar()->value(); }
    void setTop(int row) { grid->verticalScrollBar()->setValue(row); }

    QWidget window;
    QLineEdit* edit = nullptr;
    QTableWidget* grid = nullptr;
    const int savedLines = QApplication::wheelScrollLines();
};

TEST_F(WheelTest, NotchesScrollByTheDesktopsLines) {
    struct Case {
        int from, delta;
        Qt::KeyboardModifiers keys;
        int to;
    };
    const int last = grid->verticalScrollBar()->maximum();
    // One notch moves three rows, for example 5 to 8 and back to 5, and stops at row 0 and at the
    // last row; Shift alone moves ten times as far, 5 to 35 unless the maximum is lower, and Shift
    // with Control moves the normal three.
    const Case cases[] = {
        {5, -120, Qt::NoModifier, 8},
        {8, 120, Qt::NoModifier, 5},
        {0, 120, Qt::NoModifier, 0},
        {5, -120, Qt::ShiftModifier, 35 > last ? last : 35},
        {5, -240, Qt::ShiftModifier, 11},
        {5, -120, Qt::ShiftModifier | Qt::ControlModifier, 8},
        {last - 1, -120, Qt::NoModifier, last},
    };
    for (const Case& c : cases) {
        setTop(c.from);
        turn(c.delta, c.keys);
        EXPECT_EQ(top(), c.to) << c.from << " " << c.delta;
    }
}

TEST_F(WheelTest, FineWheelAddsUpToWholeNotchesPerGrid) {
    setTop(5);
    // A third of a notch is carried until three of them make a whole notch and move three rows;
    // the fourth third is carried again and moves nothing.
    turn(-40);
    turn(-40);
    EXPECT_EQ(top(), 5);
    turn(-40);
    EXPECT_EQ(top(), 8);
    turn(-40);
    EXPECT_EQ(top(), 8);
}

TEST_F(WheelTest, ScrolledByPixelsTheGridStillMovesWholeRows) {
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are 20, 30 or 40 pixels high in turn, yet a notch still moves exactly three rows and
    // leaves row 8 flush with the top.
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowHeight(row, 20 + (row % 3) * 10);
    grid->verticalScrollBar()->setValue(grid->rowViewportPosition(5));
    turn(-120);
    EXPECT_EQ(grid->rowAt(0), 8);
    EXPECT_EQ(grid->rowViewportPosition(8), 0);
    turn(120);
    EXPECT_EQ(grid->rowAt(0), 5);
}

TEST_F(WheelTest, AnUnhookedGridHasItsOwnWheelBack) {
    const int last = grid->verticalScrollBar()->maximum();
    ASSERT_GT(last, 30);
    // Once unhooked, Qt handles the Shift turn itself with a step below 30 rows; hooking again
    // brings the thirty rows back.
    core::UnhookMouseWheel(&window);
    setTop(0);
    turn(-120, Qt::ShiftModifier);
    EXPECT_LT(top(), 30); // Qt's own step, not ten times the desktop's lines
    core::HookMouseWheel(&window);
    setTop(0);
    turn(-120, Qt::ShiftModifier);
    EXPECT_EQ(top(), 30);
}

TEST_F(WheelTest, ScreenPerNotchScrollsAScreen) {
    // A value of -1 means a screen per notch; only a move of more than one row is asserted.
    QApplication::setWheelScrollLines(-1);
    setTop(0);
    turn(-120);
    EXPECT_GT(top(), 1);
}

} // namespace
