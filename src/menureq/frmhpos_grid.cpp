// The menu-requirement editor's grid: the breakdown table shown through a model, its merged
// cells, row heights and column widths.
#include "frmhpos_grid.h"
#include "frmhpos.h"

#include "core/textmeasures.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <map>

namespace menureq {

BreakdownGridModel::BreakdownGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_table(std::make_shared<const BreakdownTable>()) {
    for (const bool bold : {false, true})
        for (const bool large : {false, true}) {
            QFont& font = m_fonts[bold][large];
            font.setBold(bold);
            if (large)
                font.setPointSize(12);
        }
}

void BreakdownGridModel::show(std::shared_ptr<const BreakdownTable> table) {
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

void BreakdownGridModel::clear() {
    beginResetModel();
    m_table = std::make_shared<const BreakdownTable>();
    endResetModel();
}

QString BreakdownGridModel::text(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_table->rows || column >= m_table->cols)
        return QString();
    return m_table->text(row, column);
}

const QFont& BreakdownGridModel::fontOf(int row, int column) const {
    const GridCell& cell = m_table->cells[row][column];
    return m_fonts[cell.bold || row < 3 || column == 0][cell.large];
}

int BreakdownGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table->rows;
}

int BreakdownGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table->cols;
}

QVariant BreakdownGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_table->rows || index.column() >= m_table->cols)
        return QVariant();
    const GridCell& cell = m_table->cells[index.row()][index.column()];
    if (cell.text.isEmpty())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::FontRole:
        return fontOf(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (cell.centred || index.row() < 3)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    default:
        return QVariant();
    }
}

void frmHPos::clearGrid() {
    m_grid->clear();
    HF1->clearSpans();
    HF1->hide();
}

void frmHPos::showTable() {
    const BreakdownTable& t = *m_table;
    // The rows share a height or two: each converted once.
    std::map<int, int> heights;
    const auto pixels = [this, &heights](int twips) {
        const auto known = heights.find(twips);
        return known != heights.end() ? known->second
                                      : heights.emplace(twips, Twips(this, twips)).first->second;
    };
    // The grid is emptied first: a header keeps the sizes and hidden marks of its sections
    // while their count stays the same.
    m_grid->clear();
    HF1->clearSpans();
    // The height most rows take is made the rows' own before they are made, so that a long
    // grid is not resized row by row; the rows that keep the grid's own height are set back.
    QHeaderView* rowHeader = HF1->verticalHeader();
    if (m_ownRowHeight == 0)
        m_ownRowHeight = rowHeader->defaultSectionSize();
    std::map<int, int> rowsOfHeight;
    for (const int twips : t.rowHeights)
        if (twips > 0)
            ++rowsOfHeight[twips];
    const int usual =
        rowsOfHeight.empty()
            ? -1
            : std::max_element(rowsOfHeight.begin(), rowsOfHeight.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; })
                  ->first;
    rowHeader->setDefaultSectionSize(usual > 0 ? pixels(usual) : m_ownRowHeight);
    m_grid->show(m_table);
    for (int r = 0; r < t.rows; ++r) {
        if (t.rowHeights[r] == 0)
            HF1->setRowHidden(r, true);
        else if (t.rowHeights[r] > 0 && t.rowHeights[r] != usual)
            HF1->setRowHeight(r, pixels(t.rowHeights[r]));
        else if (t.rowHeights[r] < 0 && usual > 0)
            HF1->setRowHeight(r, m_ownRowHeight);
    }
    // Free merging: runs of equal text along the merged rows, then down the merged columns.
    std::vector<std::vector<bool>> covered(t.rows, std::vector<bool>(t.cols, false));
    for (int r : t.mergedRows) {
        for (int c = 0; c < t.cols;) {
            int end = c + 1;
            while (end < t.cols && !t.text(r, c).isEmpty() && t.text(r, end) == t.text(r, c))
                ++end;
            if (end - c > 1) {
                HF1->setSpan(r, c, 1, end - c);
                for (int k = c; k < end; ++k)
                    covered[r][k] = true;
            }
            c = end;
        }
    }
    for (int c : t.mergedCols) {
        if (c >= t.cols)
            continue;
        for (int r = 0; r < t.rows;) {
            int end = r + 1;
            while (end < t.rows && !covered[r][c] && !covered[end][c] && !t.text(r, c).isEmpty() &&
                   t.text(end, c) == t.text(r, c))
                ++end;
            if (end - r > 1)
                HF1->setSpan(r, c, end - r, 1);
            r = end;
        }
    }
}

void frmHPos::ArrangeColumns() {
    const double W = ExtraWidth;
    if (!List1->isHidden()) {
        List1->setFixedWidth(Twips(this, W + 1665));
        Cm2->setFixedWidth(Twips(this, W + 1920));
        CmdS->setFixedWidth(Twips(this, W + 1920));
    }
    const int columns = m_grid->columnCount();
    if (columns == 0)
        return;
    // The products' names may wrap, but none of their words is cut.
    int longestWord = 0;
    core::TextMeasures measures;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString name = m_grid->text(r, 0);
        if (name.isEmpty())
            continue;
        const QFont& font = m_grid->fontOf(r, 0);
        for (const QString& word : name.split(QLatin1Char(' ')))
            longestWord = std::max(longestWord, measures.advance(font, word) + 8);
    }
    // The widths are known from the window's width: the figures' columns are never measured.
    HF1->setColumnWidth(0, std::max(Twips(this, std::round(W + 900)), longestWord));
    for (int c = columns - 1; c >= 1; c -= 2)
        HF1->setColumnWidth(c, Twips(this, std::round(W + 1300)));
    for (int c = columns - 2; c >= 1; c -= 2) {
        HF1->setColumnWidth(c, 0);
        HF1->setColumnHidden(c, true);
    }
    if (m_grid->rowCount() > 0)
        HF1->setRowHeight(0, Twips(this, 5));
}

} // namespace menureq
