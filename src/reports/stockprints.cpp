// The stock prints of the remainders window: the remainders of a storage at a date, and the
// goods-movement journal of the chosen products over a period.
#include "kitchenprints.h"

#include "printcells.h"

#include "core/dbhelpers.h"
#include "core/statustext.h"
#include "prompt/prompt.h"
#include "stock/batchbalances.h"
#include "vb/vb.h"

namespace reports {

namespace {

using office::CellRange;

QString StorageName(std::int64_t storageId) {
    return core::LookupValue(QStringLiteral("SELECT name FROM STORAGES WHERE IDSS = ?"),
                             QStringLiteral("name"), {DbId(storageId)})
        .toString();
}

// One movement of a product: its day, its document and how much it brought or took.
struct Movement {
    QString day;
    QString document;
    int column = 0; // 3 receipt, 4 expense, 5 write-off
    double quantity = 0;
};

// Collects one product's movements in one storage and unit over the period: one entry per receipt,
// expense or write-off document and one per day of entered remainders. They are ordered by day and
// then by column, so on any day receipts come before expenses and write-offs.
std::vector<Movement> Movements(db::Database& database, std::int64_t storageId,
                                std::int64_t productId, std::int64_t unitId, const QDate& from,
                                const QDate& to) {
    // The end of the period is passed as the next day and compared with <, so every moment of the
    // last day counts, even when stored dates carry a time.
    const db::Params params = {DbId(storageId), DbId(productId), DbId(unitId),
                               db::Value::fromDate(from), db::Value::fromDate(to.addDays(1))};
    // The product's own batches through its index; the storage and the unit only narrow them
    // ("+" keeps the planner from scanning every batch of the storage or of the unit).
    const QString batches =
        QStringLiteral("+s.IDSS = ?1 AND s.id_product = ?2 AND +s.id_ed_izmer = ?3");
    // All four parts share the numbered parameters ?1 to ?5, so one list serves the whole union.
    // Batches with status -1 are entered remainders: the receipt part leaves them out and the
    // second part lists them by day. Receipts, expenses and write-offs count only when the
    // document's status is -1.
    const QString sql =
        QStringLiteral(
            "SELECT substr(r.rdate, 1, 10) AS day, 'Приход № ' || ifnull(r.[№docum], '') AS doc, "
            "3 AS col, sum(s.quantity) AS q FROM storage AS s CROSS JOIN receipt AS r "
            "ON r.id = s.id_receipt WHERE %1 AND ifnull(s.status, 0) <> -1 AND r.status = -1 "
            "AND r.rdate >= ?4 AND r.rdate < ?5 GROUP BY r.id "
            "UNION ALL SELECT substr(s.rddate, 1, 10) AS day, 'Ввод остатков' AS doc, 3 AS col, "
            "sum(s.quantity) AS q FROM storage AS s WHERE %1 AND s.status = -1 "
            "AND s.rddate >= ?4 AND s.rddate < ?5 GROUP BY substr(s.rddate, 1, 10) "
            "UNION ALL SELECT substr(d.ddate, 1, 10) AS day, 'Расход № ' || ifnull(d.[№docum], '') "
            "AS doc, 4 AS col, sum(e.quantity) AS q FROM storage AS s CROSS JOIN expense AS e "
            "ON e.id_storage = s.id CROSS JOIN expence_docum AS d ON d.id = e.id_expence_docum "
            "WHERE %1 "
            "AND d.status = -1 AND d.ddate >= ?4 AND d.ddate < ?5 GROUP BY d.id "
            "UNION ALL SELECT substr(w.wdate, 1, 10) AS day, 'Списание № ' || "
            "ifnull(w.[№docum], '') AS doc, 5 AS col, sum(p.quantity) AS q FROM storage AS s "
            "CROSS JOIN spisanie_point AS p ON p.id_storage = s.id CROSS JOIN spisanie AS w "
            "ON w.id = p.id_spisanie WHERE %1 AND w.status = -1 AND w.wdate >= ?4 "
            "AND w.wdate < ?5 GROUP BY w.id ORDER BY day, col")
            .arg(batches);
    std::vector<Movement> out;
    database.forEachRow(sql, params, [&out](const db::Row& row) {
        out.push_back({row.at(0).toString(), row.at(1).toString(),
                       static_cast<int>(row.at(2).toDouble()), row.at(3).toDouble()});
    });
    return out;
}

// Sums the counted remainders of the product's batches in this unit on the given day, as the stock
// module reports them.
double Balance(db::Database& database, std::int64_t storageId, std::int64_t productId,
               std::int64_t unitId, const QDate& day) {
    double sum = 0;
    for (const stock::BatchRemainder& b : stock::CountedBatchRemainders(
             database, storageId, day, stock::BatchFilter::ofProduct(productId, unitId)))
        sum += b.remainder;
    return sum;
}

// Shows the first ten characters of an ISO date as dd.MM.yyyy; text that is not such a date is
// shown unchanged.
QString IsoToShown(const QString& iso) {
    const QDate day = QDate::fromString(iso.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : iso;
}

} // namespace

void PrintStockRemainders(std::int64_t storageId, const QDate& day) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // The remainders come from the stock module's CTE and its own parameters. The query adds
    // product and unit names, keeps only positive remainders and sums quantity and value per
    // product and unit, with a missing cost counted as 0.
    const stock::BatchRemaindersSql remainders = stock::BatchRemaindersCte(storageId, day);
    const db::RowSet rows = database->query(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT p.pname AS pname, e.ename AS ename, sum(b.ostatok) AS ost, "
                           "sum(b.ostatok * ifnull(s.cost, 0)) AS summa FROM batch_remainder AS b "
                           "JOIN storage AS s ON s.id = b.id JOIN products AS p "
                           "ON p.id = b.id_product LEFT JOIN ed_izmer AS e ON e.id = b.id_ed_izmer "
                           "WHERE b.ostatok > 0 GROUP BY b.id_product, b.id_ed_izmer "
                           "ORDER BY p.pname, e.ename"),
        remainders.params);
    if (rows.isEmpty()) {
        prompt::warning(QStringLiteral("На выбранную дату на складе нет остатков. Печать "
                                       "невозможна."));
        return;
    }
    core::ShowStatusText(QStringLiteral("Идет создание печатной формы остатков на складе."));
    office::Workbook book = DocumentBook(QStringLiteral("Остатки на складе на дату (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    sheet.setValue(2, 1,
                   QStringLiteral("Склад: ") + StorageName(storageId) + QStringLiteral(", на ") +
                       day.toString(QStringLiteral("dd.MM.yyyy")));
    // r is the last written row: data starts at row 4, and each row is numbered r - 3.
    int r = 3;
    double total = 0;
    for (const db::Row& row : rows) {
        ++r;
        // The value is rounded before it is added, so the total equals the sum of the shown
        // values; quantities are shown to 3 decimals.
        const double value = vb::Round(row.at(3).toDouble(), 2);
        total += value;
        sheet.setValue(r, 1, static_cast<double>(r - 3));
        WriteStored(sheet, r, 2, row.at(0));
        WriteStored(sheet, r, 3, row.at(1));
        sheet.setValue(r, 4, vb::Round(row.at(2).toDouble(), 3));
        sheet.setValue(r, 5, value);
    }
    // The total row follows the data directly, with its label merged over columns 1 to 4 and the
    // total in column 5; the frame then covers the whole table from row 4.
    sheet.merge(CellRange::of(r + 1, 1, r + 1, 4));
    sheet.setValue(r + 1, 1, QStringLiteral("ИТОГО"));
    sheet.setHAlign(CellRange::cell(r + 1, 1), office::HAlign::Right);
    sheet.setValue(r + 1, 5, vb::Round(total, 2));
    sheet.setBold(CellRange::of(r + 1, 1, r + 1, 5), true);
    sheet.setNumberFormat(CellRange::of(4, 5, r + 1, 5), QStringLiteral("#0.00"));
    Frame(sheet, 4, 1, r + 1, 5);
    FinishPrint(
        book, QStringLiteral("Остатки на складе на ") + day.toString(QStringLiteral("dd.MM.yyyy")),
        EndTextsOf(QStringLiteral("остатков на складе")));
}

void PrintGoodsMovementJournal(std::int64_t storageId, const std::vector<ProductUnit>& products,
                               const QDate& from, const QDate& to) {
    db::Database* database = core::CurrentDatabase();
    if (!database)
        return;
    // An empty product choice ends the print with a warning before the workbook is opened.
    if (products.empty()) {
        prompt::warning(QStringLiteral("Справочник пуст. Печать невозможна."));
        return;
    }
    core::ShowStatusText(
        QStringLiteral("Идет создание печатной формы журнала учета движения товаров."));
    office::Workbook book =
        DocumentBook(QStringLiteral("Журнал учета движения товаров (шаблон).xlsx"));
    office::Sheet& sheet = book.activeSheet();
    sheet.setValue(2, 1,
                   QStringLiteral("Склад: ") + StorageName(storageId) +
                       QStringLiteral(", период с ") + from.toString(QStringLiteral("dd.MM.yyyy")) +
                       QStringLiteral(" по ") + to.toString(QStringLiteral("dd.MM.yyyy")));
    int r = 3;
    for (const ProductUnit& item : products) {
        // The heading is the product name, followed by ", unit" when the unit id names a unit;
        // otherwise it is just the name.
        const db::Value name = core::LookupValue(
            QStringLiteral("SELECT p.pname || ifnull(', ' || e.ename, '') AS n FROM products AS p "
                           "LEFT JOIN ed_izmer AS e ON e.id = ? WHERE p.id = ?"),
            QStringLiteral("n"), {DbId(item.unitId), DbId(item.productId)});
        ++r;
        sheet.setValue(r, 1, name.toString());
        sheet.merge(CellRange::of(r, 1, r, 6));
        sheet.setBold(CellRange::cell(r, 1), true);
        // The opening balance is the remainder on the day before the period starts.
        double balance =
            Balance(*database, storageId, item.productId, item.unitId, from.addDays(-1));
        ++r;
        sheet.setValue(r, 2, QStringLiteral("Остаток на начало периода"));
        sheet.setValue(r, 6, vb::Round(balance, 3));
        for (const Movement& m :
             Movements(*database, storageId, item.productId, item.unitId, from, to)) {
            ++r;
            sheet.setValue(r, 1, IsoToShown(m.day));
            sheet.setValue(r, 2, m.document);
            sheet.setValue(r, m.column, vb::Round(m.quantity, 3));
            // Receipts and entered remainders, both in column 3, add to the running balance, while
            // expenses and write-offs subtract. Example: an opening of 10, a receipt of 5 and an
            // expense of 3 show 15 and then 12.
            balance += m.column == 3 ? m.quantity : -m.quantity;
            sheet.setValue(r, 6, vb::Round(balance, 3));
        }
        ++r;
        sheet.setValue(r, 2, QStringLiteral("Остаток на конец периода"));
        // The closing balance is counted afresh on the last day, not taken from the running
        // balance.
        sheet.setValue(
            r, 6, vb::Round(Balance(*database, storageId, item.productId, item.unitId, to), 3));
        sheet.setBold(CellRange::of(r, 2, r, 6), true);
    }
    // One frame covers every product block, from row 4 to the last closing row, six columns wide.
    Frame(sheet, 4, 1, r, 6);
    FinishPrint(book, QStringLiteral("Журнал учета движения товаров"),
                EndTextsOf(QStringLiteral("журнала учета движения товаров")));
}

} // namespace reports
