#include "autoorderstock.h"

#include "autoorderrules.h"
#include "batchbalances.h"

#include "db/transaction.h"
#include "vb/vb.h"

namespace stock {

void WriteStockAtDate(db::Database& database, const QDate& day) {
    const BatchRemaindersSql remainders = BatchRemaindersCte(AnyStorage, day);
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM VREM_OS"));
    // One pass over the remainders; the rounding is the program's own, done row by row.
    const db::RowSet sums = database.query(
        QStringLiteral("WITH ") + remainders.cte +
            QStringLiteral(" SELECT s.IDSS AS idss, s.id_product AS pid, "
                           "s.id_ed_izmer AS eid, p.pname AS pname, p.rule_okr AS rule_okr, "
                           "e.koef AS koef, round(sum(o.ostatok),3) AS ost "
                           "FROM batch_remainder AS o JOIN storage AS s ON s.id=o.id "
                           "JOIN products AS p ON p.id=s.id_product "
                           "JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                           "GROUP BY s.IDSS, s.id_ed_izmer, s.id_product "
                           "ORDER BY s.IDSS, s.id_ed_izmer, s.id_product"),
        remainders.params);
    for (const db::Row& row : sums) {
        const double koef = row.at(5).toDouble();
        database.execute(QStringLiteral("INSERT INTO VREM_OS (pid, idss, pname, osted, koef) "
                                        "VALUES (?,?,?,?,?)"),
                         {row.at(1), db::Value(static_cast<long long>(row.at(0).toDouble())),
                          row.at(3), RoundStock(row.at(6).toDouble() * koef, row.at(4)),
                          row.at(5).isNull()
                              ? db::Value()
                              : db::Value(static_cast<long long>(vb::Round(koef, 0)))});
    }
    transaction.commit();
}

} // namespace stock
