#include "stockavailability.h"

#include "editorvalues.h"

#include "vb/vb.h"

namespace editors {

std::optional<double> BatchBalanceAt(db::Database& database, std::int64_t batchId, const QDate& day,
                                     const BalanceExclusions& leaveOut) {
    // Dates are ISO text, a moment with its time after the day: everything before the next
    // day's start belongs to the day.
    const db::Value dayEnd = db::Value::fromDate(day.addDays(1));
    const auto row = database.queryFirst(
        QStringLiteral(
            "WITH batch_counted AS (SELECT s.id AS id, s.quantity AS quantity FROM storage AS s "
            "JOIN storages AS ss ON ss.IDSS=s.IDSS LEFT JOIN receipt AS r ON r.id=s.id_receipt "
            "WHERE s.id=?1 AND iif(s.status=-1,s.status,r.status)=-1 "
            "AND iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)<?2) "
            "SELECT ifnull(b.quantity,0)"
            "-max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN expence_docum AS d "
            "ON d.id=e.id_expence_docum WHERE e.id_storage=b.id AND d.status=-1 "
            "AND d.ddate<?2 AND e.id<>?3 AND e.id_expence_docum<>?5),0),0)"
            "-max(ifnull((SELECT sum(p.quantity) FROM spisanie_point AS p JOIN spisanie AS w "
            "ON w.id=p.id_spisanie WHERE p.id_storage=b.id AND w.status=-1 "
            "AND w.wdate<?2 AND p.id<>?4),0),0) AS ostatok FROM batch_counted AS b"),
        {IdValue(batchId), dayEnd, IdValue(leaveOut.expenseLine), IdValue(leaveOut.writeOffLine),
         IdValue(leaveOut.expenseDocument)});
    if (!row)
        return std::nullopt;
    return row->at(0).toDouble();
}

std::optional<double> AvailableForLine(db::Database& database, int mode, std::int64_t batchId,
                                       const QDate& day, std::int64_t editedLine,
                                       std::int64_t documentId) {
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
    return *balance - drawn;
}

Step CheckStockAvailability(SaveRun& run) {
    const int m = run.mode();
    if (m != 22 && m != 25)
        return Step::Next;
    const QDate day = run.state.DocumentDate;
    std::optional<double> available;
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
    const double offered = vb::Round(*available, 3);
    if (NumericValue(run.fields.text(2)) <= offered)
        return Step::Next;
    if (run.askYes(QStringLiteral("На складе не хватает продукта либо вы неправильно заполнили "
                                  "поле Количество! Доступно: ") +
                       vb::NumberToText(offered) + QStringLiteral(" единиц продукта. Продолжить?"),
                   prompt::Icon::Warning, prompt::Answer::No))
        return Step::Next;
    run.fields.focus(2, true);
    return Step::Stop;
}

} // namespace editors
