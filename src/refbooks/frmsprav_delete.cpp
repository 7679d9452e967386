// Deleting the selected rows of a list, and all food norms of an eaters' type.
#include "frmsprav.h"

#include "deletion.h"
#include "masterrows.h"

#include "calc/recalcafterchange.h"
#include "core/dbhelpers.h"
#include "core/listview.h"
#include "core/statustext.h"
#include "prompt/prompt.h"

#include <QComboBox>
#include <QItemSelectionModel>

namespace refbooks {

void frmSprav::DeleteSelectedRows(core::ListView* list) {
    emit commandRun(QStringLiteral("DeleteSelectedRows ") + list->objectName());
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    if (m_mode == 14)
        list = m_detail;
    const bool master = list == m_master;
    const ListLayout& layout = master ? m_layout.master : m_layout.detail;
    DeletionInput in;
    in.mode = m_mode;
    in.masterList = master;
    in.rowCount = list->rowCount();
    QItemSelectionModel* selection = list->selectionModel();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (!selection->isRowSelected(row, {}))
            continue;
        RowToDelete r;
        r.position = row + 1;
        r.key = keyOf(list, row);
        r.keyEmpty = list->text(row, layout.last()).trimmed().isEmpty();
        for (int column = 0; column <= layout.last(); ++column)
            r.texts << list->text(row, column);
        in.selected.push_back(r);
    }
    if (m_mode == 8) {
        // The whole command follows the master list's current row: a group total row deletes
        // its group, any other row its norm; the group is named on the group's first row.
        in.normEaterType = filterId();
        const int current = m_master->currentRow();
        in.normTotalRow = current >= 0 && m_master->text(current, 1) == NormGroupCaption();
        for (int row = current; row >= 0; --row) {
            const QString name = m_master->text(row, 1);
            if (!name.isEmpty() && name != NormGroupCaption()) {
                in.normGroup = name;
                break;
            }
        }
    }
    const DeletionResult result = DeleteRows(*database, in);
    if (!result.asked || result.endedAtOnce)
        return;
    list->setFocus();
    if (!result.confirmed)
        return;
    if (result.deleted > 0) {
        if (m_mode == 4 && result.recipeCardId != 0)
            calc::AskRecalcCard(result.recipeCardName, result.recipeCardId, true);
        int first = result.firstPosition;
        if (m_mode != 4 && m_mode != 5 && m_mode != 14 && m_mode != 15) {
            ref();
            first = std::min(first, list->rowCount());
            if (first > 0)
                list->selectRow(first - 1);
            if (m_mode == 8 && selectedRow(m_master) >= 0)
                FillDetailList(selectedRow(m_master));
        } else {
            if (selectedRow(m_master) >= 0)
                FillDetailList(selectedRow(m_master));
            if (m_mode != 5) {
                first = std::min(first, m_detail->rowCount());
                if (first > 0)
                    m_detail->selectRow(first - 1);
            }
        }
    }
    core::ShowStatusText(DeletionResultText(m_mode, master, result.deleted));
}

void frmSprav::DeleteAllNorms() {
    // Without a chosen eaters' type there is nothing to delete.
    if (m_filter->currentIndex() < 0)
        return;
    const QString type = m_filter->itemText(m_filter->currentIndex());
    if (prompt::question(QStringLiteral("Удалить нормы для типа довольствующего  \"") + type +
                             QStringLiteral("\" полностью? Внимание: отменить удаление будет "
                                            "невозможно, все данные придется вводить заново. "
                                            "Продолжить?"),
                         prompt::Buttons::OkCancel) != prompt::Answer::Ok)
        return;
    core::ShowStatusText(QStringLiteral("Идет удаление норм питания..."));
    if (db::Database* database = core::CurrentDatabase())
        DeleteNormsOfType(*database, filterId());
    ref();
    if (selectedRow(m_master) >= 0)
        FillDetailList(selectedRow(m_master));
}

} // namespace refbooks
