// What the menu-requirement editor's grid shows of a day menu: every cell's text, font and
// alignment, the merged cells and the hidden rows and columns, in each view and quantity kind.
#include "editorfixture.h"

#include "core/listview.h"

#include <QComboBox>
#include <QTableView>

namespace {

using namespace menureq;

// One line per row: its cells as text/bold/points (where not the grid's own)/alignment, a span
// as @rows x columns; the hidden rows and columns are marked.
QStringList GridCells(const QTableView* grid) {
    // Builds the picture in two parts: first one line naming the hidden columns, then one line per
    // model row that lists only the cells whose display text is not empty. The hidden rows stay in
    // the picture and are marked, so a test also sees what those rows hold.
    const QAbstractItemModel* model = grid->model();
    QStringList out;
    QString hiddenColumns;
    // Each hidden column's index is followed by a space, so the line keeps a trailing blank, as in
    // "hidden columns: 1 3 5 ".
    for (int c = 0; c < model->columnCount(); ++c)
        if (grid->isColumnHidden(c))
            hiddenColumns += QString::number(c) + QLatin1Char(' ');
    out << QStringLiteral("hidden columns: ") + hiddenColumns;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // A cell without text and a cell with no data are both left out. A cell holding a
            // single space is kept, which is why the heads show "0: " under their span.
            if (text.isEmpty())
                continue;
            const QVariant fontValue = index.data(Qt::FontRole);
            // With no font role the grid's own font stands in. So a plain cell shows no "b", and
            // its point size compares equal to the grid's and prints as nothing.
            const QFont font = fontValue.isValid() ? fontValue.value<QFont>() : grid->font();
            const QVariant align = index.data(Qt::TextAlignmentRole);
            // The alignment may come as an int or as Qt::Alignment flags; both become the same
            // number. A cell without the role reads 0.
            const int alignment = !align.isValid() ? 0
                                  : align.canConvert<int>()
                                      ? align.toInt()
                                      : static_cast<int>(align.value<Qt::Alignment>());
            // The cell becomes "column:text/bold/points/alignment". For example, "4:1,5//12/0" is
            // column 4, not bold, 12 points against a different grid size, and alignment 0.
            // "2:Борщ/b//132" is bold at the grid's own size.
            QString cell = QStringLiteral("%1:%2/%3/%4/%5")
                               .arg(c)
                               .arg(text)
                               .arg(font.bold() ? QStringLiteral("b") : QString())
                               .arg(font.pointSize() == grid->font().pointSize()
                                        ? QString()
                                        : QString::number(font.pointSize()))
                               .arg(alignment);
            // A span is added only when the cell covers more than one row or column. It is written
            // as rows x columns, so "@2x1" is two rows by one column.
            if (grid->rowSpan(r, c) > 1 || grid->columnSpan(r, c) > 1)
                cell +=
                    QStringLiteral("@%1x%2").arg(grid->rowSpan(r, c)).arg(grid->columnSpan(r, c));
            cells << cell;
        }
        // The row line is "index| cells", with " hidden" after the index for a hidden row. A row
        // with no text shows just "r| ", like row 0 of the heads.
        out << QStringLiteral("%1%2| %3")
                   .arg(r)
                   .arg(grid->isRowHidden(r) ? QStringLiteral(" hidden") : QString())
                   .arg(cells.join(QStringLiteral(" | ")));
    }
    return out;
}

// One view of the grid: which entries are chosen, which product is picked, and what the rows below
// the three head rows must show.
struct Expected {
    int view;         // the entry of Cm1
    int quantity;     // the entry of CmPar
    QString product;  // chosen in the product list of its views
    QStringList rows; // under the heads
};

// Every case is compared against the same head rows 0 to 2. Columns 1, 3 and 5 are hidden, and the
// meal spans columns 1 to 4, so the dishes sit in the even columns 2 and 4.
TEST_F(EditorTest, TheGridShowsTheDayMenusCellsInEveryView) {
    // The heads every view shares: the meal over its dishes, the dishes, the totals column.
    const QStringList heads = {
        QStringLiteral("hidden columns: 1 3 5 "),
        QStringLiteral("0| "),
        QStringLiteral("1| 0: /b//132@2x1 | 1:Обед/b//132@1x4 | 2:Обед/b//132@1x4 | "
                       "3:Обед/b//132@1x4 | 4:Обед/b//132@1x4 | 6:Итого/b//132@2x1"),
        QStringLiteral("2| 0: /b//132@2x1 | 2:Борщ/b//132 | 4:Пюре/b//132 | 6:Итого/b//132@2x1"),
    };
    // With quantity entry 2 each figure is a pair joined by a slash, for example "90/67,5" beside
    // the "90" of entry 0. In the views of one product the type-of-eaters label spans three rows.
    // Its middle row is hidden, and after each type comes a blank hidden row, which is why rows 4,
    // 6, 8 and 10 are marked hidden.
    const std::vector<Expected> cases = {
        {0,
         0,
         {},
         {
             QStringLiteral("3| 0:Картофель/b//0@2x1 | 2:90///0 | 4:150///0 | 6:240/b//0"),
             QStringLiteral("4| 0:Картофель/b//0@2x1 | 2:0,65//12/0 | 4:1,5//12/0 | 6:2,15/b/12/0"),
             QStringLiteral("5| 0:Свекла/b//0@2x1 | 2:180///0 | 6:180/b//0"),
             QStringLiteral("6| 0:Свекла/b//0@2x1 | 2:1,3//12/0 | 6:1,3/b/12/0"),
             QStringLiteral("7| 0:Итого/b//132@2x1 | 1:0/b//0 | 2:270/b//0 | 3:0/b//0 | 4:150/b//0 "
                            "| 5:0/b//0 | 6:420/b//0"),
             QStringLiteral("8| 0:Итого/b//0@2x1 | 1:0/b/12/0 | 2:1,95/b/12/0 | 3:0/b/12/0 | "
                            "4:1,5/b/12/0 | 5:0/b/12/0 | 6:3,45/b/12/0"),
         }},
        {0,
         2,
         {},
         {
             QStringLiteral(
                 "3| 0:Картофель/b//0@2x1 | 2:90/67,5///0 | 4:150/120///0 | 6:240/187,5/b//0"),
             QStringLiteral("4| 0:Картофель/b//0@2x1 | 2:0,65/0,49//12/0 | 4:1,5/1,2//12/0 | "
                            "6:2,15/1,69/b/12/0"),
             QStringLiteral("5| 0:Свекла/b//0@2x1 | 2:180/135///0 | 6:180/135/b//0"),
             QStringLiteral("6| 0:Свекла/b//0@2x1 | 2:1,3/0,98//12/0 | 6:1,3/0,98/b/12/0"),
             QStringLiteral("7| 0:Итого/b//132@2x1 | 1:0/0/b//0 | 2:270/202,5/b//0 | 3:0/0/b//0 | "
                            "4:150/120/b//0 | 5:0/0/b//0 | 6:420/322,5/b//0"),
             QStringLiteral("8| 0:Итого/b//0@2x1 | 1:0/0/b/12/0 | 2:1,95/1,47/b/12/0 | "
                            "3:0/0/b/12/0 | 4:1,5/1,2/b/12/0 | 5:0/0/b/12/0 | 6:3,45/2,67/b/12/0"),
         }},
        {1,
         0,
         QStringLiteral("Картофель"),
         {
             QStringLiteral("3| 0:1-4/b//0@3x1 | 2:40///0 | 4:150///0 | 6:190/b//0"),
             QStringLiteral("4 hidden| 0:1-4/b//0@3x1"),
             QStringLiteral("5| 0:1-4/b//0@3x1 | 2:0,4//12/0 | 4:1,5//12/0 | 6:1,9/b/12/0"),
             QStringLiteral("6 hidden| "),
             QStringLiteral("7| 0:5-11/b//0@3x1 | 2:50///0 | 6:50/b//0"),
             QStringLiteral("8 hidden| 0:5-11/b//0@3x1"),
             QStringLiteral("9| 0:5-11/b//0@3x1 | 2:0,25//12/0 | 6:0,25/b/12/0"),
             QStringLiteral("10 hidden| "),
             QStringLiteral("11| 0:Итого/b//132@2x1 | 1:0/b//0 | 2:90/b//0 | 3:0/b//0 | 4:150/b//0 "
                            "| 5:0/b//0 | 6:240/b//0"),
             QStringLiteral("12| 0:Итого/b//0@2x1 | 1:0/b/12/0 | 2:0,65/b/12/0 | 3:0/b/12/0 | "
                            "4:1,5/b/12/0 | 5:0/b/12/0 | 6:2,15/b/12/0"),
         }},
        {1,
         2,
         QStringLiteral("Свекла"),
         {
             QStringLiteral("3| 0:1-4/b//0@3x1 | 2:80/60///0 | 6:80/60/b//0"),
             QStringLiteral("4 hidden| 0:1-4/b//0@3x1"),
             QStringLiteral("5| 0:1-4/b//0@3x1 | 2:0,8/0,6//12/0 | 6:0,8/0,6/b/12/0"),
             QStringLiteral("6 hidden| "),
             QStringLiteral("7| 0:5-11/b//0@3x1 | 2:100/75///0 | 6:100/75/b//0"),
             QStringLiteral("8 hidden| 0:5-11/b//0@3x1"),
             QStringLiteral("9| 0:5-11/b//0@3x1 | 2:0,5/0,38//12/0 | 6:0,5/0,38/b/12/0"),
             QStringLiteral("10 hidden| "),
             QStringLiteral("11| 0:Итого/b//132@2x1 | 1:0/0/b//0 | 2:180/135/b//0 | 3:0/0/b//0 | "
                            "4:0/0/b//0 | 5:0/0/b//0 | 6:180/135/b//0"),
             QStringLiteral("12| 0:Итого/b//0@2x1 | 1:0/0/b/12/0 | 2:1,3/0,98/b/12/0 | "
                            "3:0/0/b/12/0 | 4:0/0/b/12/0 | 5:0/0/b/12/0 | 6:1,3/0,98/b/12/0"),
         }},
        {2,
         1,
         QStringLiteral("Картофель"),
         {
             QStringLiteral("3| 0:1-4/b//0@3x1 | 2:30///0 | 4:120///0 | 6:150/b//0"),
             QStringLiteral("4 hidden| 0:1-4/b//0@3x1 | 6:0/b//0"),
             QStringLiteral("5| 0:1-4/b//0@3x1 | 2:0,3//12/0 | 4:1,2//12/0 | 6:1,5/b/12/0"),
             QStringLiteral("6| 0:Итого/b//132@2x1 | 1:0/b//0 | 2:30/b//0 | 3:0/b//0 | 4:120/b//0 "
                            "| 5:0/b//0 | 6:150/b//0"),
             QStringLiteral("7| 0:Итого/b//0@2x1 | 1:0/b/12/0 | 2:0,3/b/12/0 | 3:0/b/12/0 | "
                            "4:1,2/b/12/0 | 5:0/b/12/0 | 6:1,5/b/12/0"),
         }},
        {3,
         2,
         QStringLiteral("Картофель"),
         {
             QStringLiteral("3| 0:5-11/b//0@3x1 | 2:50/37,5///0 | 6:50/37,5/b//0"),
             QStringLiteral("4 hidden| 0:5-11/b//0@3x1 | 6:0/0/b//0"),
             QStringLiteral("5| 0:5-11/b//0@3x1 | 2:0,25/0,19//12/0 | 6:0,25/0,19/b/12/0"),
             QStringLiteral("6| 0:Итого/b//132@2x1 | 1:0/0/b//0 | 2:50/37,5/b//0 | 3:0/0/b//0 | "
                            "4:0/0/b//0 | 5:0/0/b//0 | 6:50/37,5/b//0"),
             QStringLiteral("7| 0:Итого/b//0@2x1 | 1:0/0/b/12/0 | 2:0,25/0,19/b/12/0 | "
                            "3:0/0/b/12/0 | 4:0/0/b/12/0 | 5:0/0/b/12/0 | 6:0,25/0,19/b/12/0"),
         }},
    };
    // The window is opened on the fixture's day menu without stock keeping, and it stays the same
    // window for every case, so each case starts from the choices the one before it left.
    auto w = open();
    // The grid is asserted present because GridCells dereferences it without checking.
    auto* grid = w->findChild<QTableView*>(QStringLiteral("HF1"));
    ASSERT_NE(grid, nullptr);
    auto* list = child<core::ListView>(w.get(), "List1");
    // Both combo boxes are set before Cm1_Click, so a single rebuild draws the case's view with
    // its quantity kind.
    for (const Expected& e : cases) {
        child<QComboBox>(w.get(), "CmPar")->setCurrentIndex(e.quantity);
        child<QComboBox>(w.get(), "Cm1")->setCurrentIndex(e.view);
        w->Cm1_Click();
        // The product is found by its name in column 1 of the list. If no row matches, the
        // assertion ends the test instead of clicking a row past the end. List1_Click then redraws
        // the grid for the selected product.
        if (!e.product.isEmpty()) {
            int row = 0;
            while (row < list->rowCount() && list->text(row, 1) != e.product)
                ++row;
            ASSERT_LT(row, list->rowCount()) << e.product.toStdString();
            list->selectRow(row);
            w->List1_Click();
        }
        // The whole picture is compared at once, and on a mismatch the case's view and quantity
        // entries are printed along with every line that was actually drawn.
        const QStringList got = GridCells(grid);
        EXPECT_EQ(got, heads + e.rows) << e.view << " " << e.quantity << "\n"
                                       << got.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
