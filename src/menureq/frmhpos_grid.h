#pragma once

#include "requirementtables.h"

#include <QAbstractTableModel>
#include <QFont>

#include <memory>

namespace menureq {

// The menu-requirement editor's grid as its view reads it: the breakdown table last drawn,
// shared with the window and replaced only when the grid is drawn again, so that a table built
// anew is not shown before it is drawn. A cell without text has no data, as an empty cell of a
// large grid (most of them) draws nothing.
class BreakdownGridModel final : public QAbstractTableModel {
public:
    explicit BreakdownGridModel(QObject* parent = nullptr);

    void show(std::shared_ptr<const BreakdownTable> table);
    void clear();
    // The cell's text, empty outside the table.
    QString text(int row, int column) const;
    // The font the cell is drawn in: the grid's own, bold in the heads and the names' column.
    const QFont& fontOf(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const BreakdownTable> m_table; // never null
    QFont m_fonts[2][2];                           // [bold][large], made once rather than per cell
};

} // namespace menureq
