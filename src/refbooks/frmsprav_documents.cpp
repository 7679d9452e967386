// "Ввести на основании": a menu-requirement from a day menu, a receipt from an order.
#include "frmsprav.h"

#include "documentsfromothers.h"
#include "sqltexts.h"

#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listview.h"
#include "core/settingsrow.h"
#include "prompt/prompt.h"

namespace refbooks {

void frmSprav::DocumentActions() {
    if (m_master->rowCount() == 0) {
        prompt::warning(QStringLiteral("Нет документов для выполнения данной функции. Сначала "
                                       "выберите документ."));
        return;
    }
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    const std::int64_t key = selectedKey(m_master);
    if (m_mode == 11) {
        showExpiredWriteOff();
        const double eaters =
            sql::QuietValue(QStringLiteral("SELECT sum(q.quantity) FROM day_menu_point AS d, "
                                           "quantity_eating AS q WHERE q.id_day_menu_point=d.id "
                                           "AND d.id_day_menu=?"),
                            {sql::Id(key)})
                .toDouble();
        if (eaters == 0) {
            prompt::warning(QStringLiteral("Сначала введите количество питающихся."));
            return;
        }
        core::globals().ChangedFlag = -1;
        // The day menu is marked not issued only when its requirement's window opens.
        if (openRequirement(key, 0))
            ref();
        return;
    }
    if (m_mode != 28)
        return;
    const auto order = database->queryFirst(
        QStringLiteral("SELECT status, ifnull(status1,0) FROM orders WHERE id=?"), {sql::Id(key)});
    if (!order)
        return;
    if (!core::JetBool(order->at(0)) || order->at(1).toInt64() != 0) {
        prompt::information(!core::JetBool(order->at(0))
                                ? QStringLiteral("Выбранный документ заказа не утвержден. Сначала "
                                                 "утвердите документ.")
                                : QStringLiteral("По выбранному заказу уже был введен документ "
                                                 "прихода."));
        return;
    }
    const core::OpenWindowValues kept = m_next;
    const std::int64_t receipt = WriteReceiptFromOrder(*database, key, false);
    m_next.RecordId = m_next.DocumentId = receipt;
    m_next.CopyFlag = 0;
    m_next.RecalcSumOnOpen = -1;
    showEditor(QStringLiteral("frmPFSch"), core::WindowMode::Receipts);
    // The order counts as received only while its receipt stays approved.
    if (core::JetBool(sql::QuietValue(QStringLiteral("SELECT status FROM receipt WHERE id=?"),
                                      {sql::Id(receipt)})))
        MarkOrderReceived(*database, key);
    m_next = kept;
    ref();
}

} // namespace refbooks
