#pragma once

#include "listmodel.h"

#include <QTreeView>

namespace core {

// A list in report view: the one list model shown through its sort proxy. Rows are
// counted in the order the user sees them unless a name says "source".
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    ListModel* listModel() const { return m_model; }
    ListSortProxy* sortProxy() const { return m_proxy; }

    int rowCount() const;
    int sourceRow(int row) const;
    int viewRow(int sourceRow) const;
    QString text(int row, int column) const;
    // The current row, -1 when none.
    int currentRow() const;
    // Makes the row the only selected and the current one, and scrolls it into view.
    void selectRow(int row);
    // The width the column's values ask for, over the rows the view has laid out.
    using QTreeView::sizeHintForColumn;

private:
    ListModel* m_model;
    ListSortProxy* m_proxy;
};

} // namespace core
