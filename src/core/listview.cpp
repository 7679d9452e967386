#include "listview.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace core {

ListView::ListView(QWidget* parent)
    : QTreeView(parent), m_model(new ListModel(this)), m_proxy(new ListSortProxy(this)) {
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
}

int ListView::rowCount() const {
    return m_proxy->rowCount();
}

int ListView::sourceRow(int row) const {
    return m_proxy->mapToSource(m_proxy->index(row, 0)).row();
}

int ListView::viewRow(int sourceRowNumber) const {
    return m_proxy->mapFromSource(m_model->index(sourceRowNumber, 0)).row();
}

QString ListView::text(int row, int column) const {
    return m_model->text(sourceRow(row), column);
}

int ListView::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The row's current cell is in its first shown column: from a hidden one the keys would move
// the current row apart from the highlighted one.
void ListView::selectRow(int row) {
    int column = 0;
    while (column + 1 < m_proxy->columnCount() && isColumnHidden(column))
        ++column;
    const QModelIndex index = m_proxy->index(row, column);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

} // namespace core
