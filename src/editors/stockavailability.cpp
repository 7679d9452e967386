/*
 * Works out how much a batch still has for an expense or write-off line. BatchBalanceAt passes the
 * exclusions into a stock::BatchFilter and takes the first counted remainder across all storages.
 * AvailableForLine picks the exclusions by mode. CheckStockAvailability acts only in modes 22 and
 * 25. It refuses when nothing counts, and otherwise asks before a quantity above the rounded
 * available amount is accepted.
 */
#include "stockavailability.h"

#include "editorvalues.h"

#include "stock/batchbalances.h"

#include "vb/vb.h"

namespace editors {

std::optional<double> BatchBalanceAt(db::Database& database, std::int64_t batchId, const QDate& day,
                                     const BalanceExclusions& leaveOut) {
    stock::BatchFilter filter;
    filter.batchId = batchId;
    filter.leaveOutExpenseLine = leaveOut.expenseLine;
    filter.leaveOutWriteOffLine = leaveOut.writeOffLine;
    filter.leaveOutExpenseDocument = leaveOut.expenseDocument;
    const auto batches = stock::CountedBatchRemainders(database, stock::AnyStorage, day, filter);
    // An empty result means the batch does not count on that day.
    if (batches.empty())
        return std::nullopt;
    return batches.front().remainder;
}

std::optional<double> AvailableForLine(db::Database& database, int mode, std::int64_t batchId,
                                       const QDate& day, std::int64_t editedLine,
                                       std::int64_t documentId) {
    // A write-off leaves out only the edited write-off line.
    if (mode == 25)
        return BatchBalanceAt(database, batchId, day, {0, editedLine, 0});
    const auto balance = BatchBalanceAt(database, batchId, day, {editedLine, 0, documentId});
    if (!balance)
        return std::nullopt;
    // The other lines of the document draw on the batch whatever its status and date.
    const double drawn =
        database
            .scalar(QStringLiteral("SELECT sum(quantity) FROM expense WHERE "
                                   "id_expence_docum=? AND id_storage=? AND id<>?"),
                    {IdValue(documentId), IdValue(batchId), IdValue(editedLine)})
            .toDouble();
    // Example: a balance of 10 and 3 drawn by the document's other lines leaves 7.
    return *balance - drawn;
}

Step CheckStockAvailability(SaveRun& run) {
    const int m = run.mode();
    if (m != 22 && m != 25)
        return Step::Next;
    const QDate day = run.state.DocumentDate;
    std::optional<double> available;
    // With no batch chosen or an invalid document date, available stays empty and the save is
    // refused.
    if (const auto batch = run.fields.chosenId(0); batch && day.isValid()) {
        try {
            available =
                AvailableForLine(run.db, m, *batch, day, run.otherRowsId(), run.request.DocumentId);
        } catch (const std::exception&) {
            // A balance that cannot be read counts as none.
        }
    }
    if (!available)
        return run.refuse(QStringLiteral("На складе на ") +
                          vb::FormatDate(QDateTime(day, QTime()), QStringLiteral("dd MMMM yyyy")) +
                          QStringLiteral("г. нет данного продукта!"));
    // Rounding to three places is used both in the comparison and in the message. For example,
    // 2.0004 becomes 2, so a typed 2 passes.
    const double offered = vb::Round(*available, 3);
    if (NumericValue(run.fields.text(2)) <= offered)
        return Step::Next;
    if (run.askYes(QStringLiteral("На складе не хватает продукта либо вы неправильно заполнили "
                                  "поле Количество! Доступно: ") +
                       vb::NumberToText(offered) + QStringLiteral(" единиц продукта. Продолжить?"),
                   prompt::Icon::Warning, prompt::Answer::No))
        return Step::Next;
    // Answering No puts the focus on the quantity with its text selected.
    run.fields.focus(2, true);
    return Step::Stop;
}

} // namespace editors
