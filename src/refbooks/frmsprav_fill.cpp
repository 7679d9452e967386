// The reference-book window's lists: the master list's refresh and the detail list's fill.
#include "frmsprav.h"

#include "detailrows.h"
#include "dishcomposition.h"
#include "masterrows.h"
#include "sqltexts.h"

#include "calc/calculation.h"
#include "core/dbhelpers.h"
#include "core/filllist.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/listviewhelpers.h"
#include "prompt/prompt.h"
#include "settings/appsettings.h"
#include "vb/vb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>

namespace refbooks {

namespace {

// A key read from a cell as the window reads it: "0" in front, so that an empty cell is 0.
std::int64_t KeyNumber(const QString& text) {
    // For example, " 12 " becomes "012", which reads as 12.
    return static_cast<std::int64_t>(vb::Val(QStringLiteral("0") + text.trimmed()));
}

bool ListsDetails(int mode) {
    // Mode 8 has no detail lines, but its fill still marks the master rows of the chosen norm.
    return HasDetailList(mode) || mode == 8;
}

} // namespace

// The key is read from the layout's last column, counted back by fromEnd. With last() 5 and
// fromEnd 2, column 3 is read. A negative row or a column below 0 gives 0.
std::int64_t frmSprav::keyOf(core::ListView* list, int row, int fromEnd) const {
    const ListLayout& layout = list == m_master ? m_layout.master : m_layout.detail;
    if (row < 0 || layout.last() - fromEnd < 0)
        return 0;
    return KeyNumber(list->text(row, layout.last() - fromEnd));
}

void frmSprav::ref() {
    // The flag is set before anything is read, so it is set even when the refresh fails.
    m_listRead = true;
    db::Database* database = core::CurrentDatabase();
    MasterQueryInputs in;
    if (m_filter->currentIndex() >= 0)
        in.filterId = core::ItemData(m_filter, m_filter->currentIndex());
    in.periodStart = m_start->date();
    in.periodEnd = m_end->date();
    // The rounding digits come from the user section. The mask digits come from the settings
    // section and default to "3".
    in.roundDigitsText = settings::GetSetting(settings::SectionUser, QStringLiteral("tochOkrugl"));
    in.maskDigitsText = settings::GetSetting(settings::SectionSettings,
                                             QStringLiteral("tochOkrugl"), QStringLiteral("3"));
    // Mode 8 first tidies the norm group names, then lets several norms be selected.
    if (m_mode == 8) {
        if (database) {
            try {
                TrimNormGroupNames(*database);
            } catch (const std::exception&) {
                // A norm that cannot be written keeps its name.
            }
        }
        m_master->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // The rows start empty with the master's column count. Without a database, or when the query
    // fails, the master list is left with no rows.
    FilledRows rows(static_cast<int>(m_layout.master.columns.size()));
    if (database) {
        try {
            rows = FillMasterRows(*database, m_layout, MasterQuery(*database, m_layout, in));
        } catch (const std::exception&) {
            // A book whose tables the file lacks stays empty.
        }
    }
    rows.moveTo(m_master->listModel());
    // Mode 8 keeps the order of its query.
    if (m_mode != 8)
        sortList(m_master, m_masterSortColumn, m_masterSortDescending, m_layout.master);
    // After the sort, so that the heading sorted on keeps room for its mark.
    core::WidenColumnsToContent(m_master, m_master->header());
    selectFirstRow(m_master);
    // The detail list follows the master's current row; an empty master clears it. A failed fill
    // clears it and returns, which also skips the product focus of mode 12.
    if (ListsDetails(m_mode)) {
        try {
            if (m_master->rowCount() > 0)
                FillDetailList(m_master->currentRow());
            else
                m_detail->listModel()->clearRows();
        } catch (const std::exception&) {
            m_detail->listModel()->clearRows();
            return;
        }
    }
    // When mode 12 is opened to show a product, the filter first moves to that product's group. If
    // the group is missing and nothing is chosen, the first group is chosen.
    if (m_mode == 12 && core::globals().RefreshOnActivate != 0) {
        if (!core::SelectItemData(m_filter, core::globals().FocusProductGroupId) &&
            m_filter->count() > 0 && m_filter->currentIndex() < 0)
            m_filter->setCurrentIndex(0);
        goToFocusProduct();
    }
}

// Sorts by the column the window keeps, when the column has a kind of sort; otherwise the
// rows keep the order of their query.
void frmSprav::sortList(core::ListView* list, int column, bool descending,
                        const ListLayout& layout) {
    // Column is 1-based: column 2 uses layout.columns[1]. sort(-1) restores the model's own row
    // order.
    const int at = column - 1;
    if (column < 2 || at >= static_cast<int>(layout.columns.size()) ||
        !layout.columns[static_cast<std::size_t>(at)].sortKind) {
        list->sortProxy()->sort(-1);
        return;
    }
    core::PrepareListSort(list, column, descending,
                          *layout.columns[static_cast<std::size_t>(at)].sortKind, 0);
}

void frmSprav::selectFirstRow(core::ListView* list) {
    // The old selection is cleared first, so an empty list ends with nothing selected.
    list->selectionModel()->clear();
    if (list->rowCount() > 0)
        list->selectRow(0);
}

void frmSprav::goToFocusProduct() {
    m_master->setFocus();
    const std::int64_t product = core::globals().FocusProductId;
    m_master->selectionModel()->clear();
    // The first row whose key equals the focus product is selected. With no match the list is left
    // without a selection.
    for (int row = 0; row < m_master->rowCount(); ++row)
        if (keyOf(m_master, row) == product) {
            m_master->selectRow(row);
            break;
        }
}

void frmSprav::FillDetailList(int row) {
    // Mode 32 and modes without detail lines leave the detail list untouched.
    if (m_mode == 32 || !ListsDetails(m_mode))
        return;
    try {
        if (m_mode == 2)
            fillDishDetail(row);
        else
            fillOtherDetail(row);
    } catch (const std::exception&) {
        // Lines that cannot be read are not shown.
        m_detail->listModel()->clearRows();
    }
    // Columns are widened even after a failed fill has cleared the rows.
    core::WidenColumnsToContent(m_detail, m_detail->header());
}

void frmSprav::markMasterRows(std::int64_t key) {
    core::ListModel* model = m_master->listModel();
    // Marks are cleared every time, so a key of 0 or below leaves no row marked.
    model->clearMarks();
    if (key <= 0)
        return;
    // The scan runs over model rows, not the sorted view. Every row whose key matches is marked
    // except the norm group caption row.
    for (int source = 0; source < model->rowCount(); ++source)
        if (KeyNumber(model->text(source, m_layout.master.last())) == key &&
            model->text(source, 1) != NormGroupCaption())
            model->setMarked(source, true);
}

void frmSprav::fillDishDetail(int row) {
    m_detail->listModel()->clearRows();
    if (m_master->rowCount() == 0)
        return;
    // The composition is read for the master's current row; the marks below follow the row passed
    // in.
    const std::int64_t dish = keyOf(m_master, m_master->currentRow());
    if (dish == 0)
        return;
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    calc::Calculation calculation(*database);
    FilledRows rows = DishComposition(calculation, m_layout.detail, dish);
    rows.moveTo(m_detail->listModel());
    markMasterRows(keyOf(m_master, row));
}

void frmSprav::fillOtherDetail(int row) {
    m_detail->listModel()->clearRows();
    if (m_master->rowCount() == 0)
        return;
    const std::int64_t key = keyOf(m_master, row);
    // Mode 8 carries on with a key of 0, so that its marks are cleared.
    if (key == 0 && m_mode != 8)
        return;
    if (m_mode == 4 || m_mode == 5 || m_mode == 8 || m_mode == 14 || m_mode == 15)
        markMasterRows(key);
    // Mode 19 reads the unit from the column just before the key.
    const std::int64_t unit = m_mode == 19 ? keyOf(m_master, row, 1) : 0;
    // The norms of a meal list no visible lines.
    if (key == 0 || m_mode == 8)
        return;
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // Recipes of mode 4 need products. When the products table is empty, the user is told and the
    // window unloads.
    if (m_mode == 4 &&
        sql::QuietValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM products)")).toInt64() == 0) {
        prompt::information(QStringLiteral("Сначала заполните справочник продуктов."));
        unloadLater();
        return;
    }
    FilledRows rows(static_cast<int>(m_layout.detail.columns.size()));
    switch (m_mode) {
    case 4:
        // The recipe key is also published globally as DocumentId.
        core::globals().DocumentId = key;
        rows = RecipeLines(*database, m_layout.detail, key);
        break;
    case 5:
        rows = DishOutputs(*database, m_layout.detail, key);
        break;
    case 14:
        rows = VitaminContents(*database, m_layout.detail, key);
        break;
    case 15:
        rows = Replacements(*database, m_layout.detail, key);
        break;
    case 19:
        // Without a chosen store, the detail list stays cleared.
        if (m_filter->currentIndex() < 0)
            return;
        rows = StockBatches(*database, m_layout.detail,
                            core::ItemData(m_filter, m_filter->currentIndex()), m_start->date(),
                            key, unit);
        break;
    default:
        return;
    }
    rows.moveTo(m_detail->listModel());
    // Recipe and output lines keep their query order and leave the focus where it was. The other
    // modes sort and return the focus to the master list.
    if (m_mode == 4 || m_mode == 5) {
        m_detail->sortProxy()->sort(-1);
        return;
    }
    sortList(m_detail, m_detailSortColumn, m_detailSortDescending, m_layout.detail);
    m_master->setFocus();
}

} // namespace refbooks
