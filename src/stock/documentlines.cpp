/*
 * Builds a stock document's lines list and its totals. LinesSql picks one query per document kind,
 * each taking the document id as its only parameter and naming its values c1, c2 and so on.
 * DocumentLines runs that query and turns each row into display cells according to the field names
 * in the LineColumn list, so the cell at column i comes from value i-1. A day menu's money cells
 * are not read from the row; each dish is costed through PortionCost instead. ListedTotal sums one
 * column of those cells, and StoreDocumentTotal writes a total back to the document's header row.
 */
#include "documentlines.h"

#include "calc/prices.h"
#include "core/dbhelpers.h"
#include "core/settingsrow.h"
#include "vb/vb.h"

namespace stock {

namespace {

// An unknown kind gets an empty query, which makes DocumentLines return no rows.
QString LinesSql(const LinesRequest& r) {
    switch (r.kind) {
    case kind::FoodNorm:
        return QStringLiteral(
            "SELECT ee.ename AS c1, np.kol AS c2, np.IDNP AS c3 FROM norms AS n LEFT JOIN "
            "norms_point AS np ON np.id_norms=n.id LEFT JOIN eating AS ee ON ee.id=np.id_eating "
            "WHERE n.id=? ORDER BY ee.id");
    // Lines of zero or negative quantity are left out by ex.quantity>0. When the batch's delivery
    // has no number, c7 falls back to a fixed text.
    case kind::Expense:
        // A line without a type of eaters or a store still draws on its batch: it is listed.
        return QStringLiteral(
            "SELECT p.pname AS c1, ex.quantity AS c2, e.ename AS c3, s.cost AS c4, "
            "s.cost*ex.quantity AS c5, t.shname AS c6, iif(ifnull(r.[№docum],'')='', "
            "'Без № поставки', r.[№docum]) AS c7, st.name AS c8, s.id AS c9, ed.id AS c10, "
            "ex.id AS c11 FROM expense AS ex JOIN storage AS s ON s.id=ex.id_storage LEFT JOIN "
            "storages AS st ON st.IDSS=s.IDSS JOIN products AS p ON p.id=s.id_product LEFT JOIN "
            "ed_izmer AS e ON e.id=s.id_ed_izmer JOIN expence_docum AS ed ON "
            "ed.id=ex.id_expence_docum LEFT JOIN type_eating AS t ON t.id=ex.id_type_eating "
            "LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE ed.id=? AND ex.quantity>0 "
            "ORDER BY p.pname, ex.id");
    case kind::Receipt:
        return QStringLiteral(
            "SELECT p.pname AS c1, s.quantity AS c2, e.ename AS c3, s.cost AS c4, s.tempHr AS c5, "
            "strftime('%d.%m.%Y', s.date_realization) AS c6, strftime('%d.%m.%Y', s.date_izg) "
            "AS c7, s.izg AS c8, s.nom_sert AS c9, s.cost*s.quantity AS c10, s.sum_NDS AS c11, "
            "st.name AS c12, r.id AS c13, s.id AS c14 FROM storage AS s LEFT JOIN storages AS st "
            "ON st.IDSS=s.IDSS LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer JOIN products AS p "
            "ON p.id=s.id_product JOIN receipt AS r ON r.id=s.id_receipt WHERE r.id=? "
            "ORDER BY p.pname, s.id");
    case kind::WriteOff:
        return QStringLiteral(
            "SELECT p.pname AS c1, spp.quantity AS c2, e.ename AS c3, s.cost AS c4, "
            "s.cost*spp.quantity AS c5, spp.why AS c6, ss.name AS c7, sp.id AS c8, spp.id AS c9 "
            "FROM spisanie_point AS spp JOIN storage AS s ON s.id=spp.id_storage LEFT JOIN "
            "storages AS ss ON ss.IDSS=s.IDSS LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer JOIN "
            "products AS p ON p.id=s.id_product JOIN spisanie AS sp ON sp.id=spp.id_spisanie "
            "WHERE sp.id=? ORDER BY p.pname, spp.id");
    case kind::Order:
        return QStringLiteral(
            "SELECT p.pname AS c1, op.quantity AS c2, e.ename AS c3, op.cost AS c4, "
            "op.cost*op.quantity AS c5, st.name AS c6, o.id AS c7, op.id AS c8 FROM order_point "
            "AS op LEFT JOIN storages AS st ON st.IDSS=op.IDSS LEFT JOIN ed_izmer AS e ON "
            "e.id=op.id_ed_izmer JOIN products AS p ON p.id=op.id_product JOIN orders AS o ON "
            "o.id=op.id_orders WHERE o.id=? ORDER BY p.pname, op.id");
    // Each nutrient column scales the card's value by the first output over 100 and rounds it: fat
    // 12 with output1 250 gives round(12*250/100,2) = 30. Column c5 joins the non-zero outputs, so
    // 200, 50 and 0 give "200 / 50". The card id, portion weight, card cost and markup follow c18
    // for PortionCost.
    case kind::DayMenu: {
        // Status 1 shows the type_meal name in c3 and sorts by line first. Any other status shows
        // the eating's name in c3 and sorts by that eating first.
        const bool byCategories = r.menuTypeStatus == 1;
        const QString per = QStringLiteral("round(c.%1*o.output1/100,%2) AS %3");
        // The first arg call fills %1 to %9 and the second fills %10 to %12, which puts c15, c16
        // and the ORDER BY in place.
        return QStringLiteral(
                   "SELECT te.shname AS c1, qe.quantity AS c2, %1 AS c3, ifnull(c.cname,'') || "
                   "iif(ifnull(c.number,'')<>'',' №' || c.number,'') || "
                   "iif(ifnull(c.numrec,'')<>'','/' || c.numrec,'') AS c4, iif(o.output3>0, "
                   "o.output1 || '/' || o.output2 || '/' || o.output3, iif(o.output2>0, "
                   "o.output1 || ' / ' || o.output2, iif(o.output1>0, o.output1, ''))) AS c5, "
                   "NULL AS c6, NULL AS c7, %3, %4, %5, %6, %7, %8, %9, %10, %11, te.id AS c17, "
                   "dmp.id AS c18, c.id AS card, o.output1 AS portion, c.cost AS cardcost, "
                   "c.nacenka AS markup FROM day_menu_point AS dmp JOIN card_recipes AS c ON "
                   "c.id=dmp.id_card_recipe JOIN output AS o ON "
                   "o.id_card_recipe=dmp.id_card_recipe "
                   "JOIN quantity_eating AS qe ON qe.id_day_menu_point=dmp.id JOIN type_eating AS "
                   "te ON te.id=qe.id_type_eating AND te.id=o.id_type_eating %2 WHERE "
                   "dmp.id_day_menu=? ORDER BY %12")
            .arg(byCategories ? QStringLiteral("tmm.tname") : QStringLiteral("ee.ename"),
                 byCategories ? QStringLiteral("JOIN type_meal AS tmm ON tmm.id=c.id_type_meal")
                              : QStringLiteral("JOIN eating AS ee ON ee.id=dmp.id_eating"),
                 per.arg(QStringLiteral("fat")).arg(2).arg(QStringLiteral("c8")),
                 per.arg(QStringLiteral("protein")).arg(2).arg(QStringLiteral("c9")),
                 per.arg(QStringLiteral("carbohyd")).arg(2).arg(QStringLiteral("c10")),
                 per.arg(QStringLiteral("calories")).arg(2).arg(QStringLiteral("c11")),
                 per.arg(QStringLiteral("b1")).arg(3).arg(QStringLiteral("c12")),
                 per.arg(QStringLiteral("b2")).arg(3).arg(QStringLiteral("c13")),
                 per.arg(QStringLiteral("c")).arg(3).arg(QStringLiteral("c14")))
            .arg(per.arg(QStringLiteral("ca")).arg(3).arg(QStringLiteral("c15")),
                 per.arg(QStringLiteral("fe")).arg(3).arg(QStringLiteral("c16")),
                 byCategories ? QStringLiteral("dmp.id, tmm.id, te.id")
                              : QStringLiteral("ee.id, dmp.id, te.id"));
    }
    default:
        return {};
    }
}

// Null gives an empty cell and a number goes through ListNumber. A text has its CR-LF pairs turned
// into spaces so the cell stays on one line.
QString Plain(const db::Value& v) {
    if (v.isNull())
        return {};
    if (v.isNumber())
        return ListNumber(v.toDouble());
    return v.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// The money fields sum, summ and cost are rounded to the given digits and shown empty when null or
// empty. sum_NDS and temphr show a single space instead of nothing. Every other field goes through
// Plain.
QString Cell(const QString& field, const db::Value& v, int digits) {
    if (field == QLatin1String("sum") || field == QLatin1String("summ") ||
        field == QLatin1String("cost"))
        return v.isNull() || v.toString().isEmpty() ? QString()
                                                    : ListNumber(vb::Round(v.toDouble(), digits));
    if (field == QLatin1String("sum_NDS") || field == QLatin1String("temphr"))
        return v.isNull() || v.toString().isEmpty() ? QStringLiteral(" ") : Plain(v);
    return Plain(v);
}

} // namespace

QString ListNumber(double value) {
    return vb::NumberToText(value);
}

int DayMenuTypeStatus(db::Database& database, std::int64_t dayMenuId) {
    return database
        .scalar(QStringLiteral("SELECT t.status FROM type_menu AS t JOIN day_menu AS d ON "
                               "d.id_type_menu=t.id WHERE d.id=?"),
                {db::Value(dayMenuId)})
        .toInt();
}

double PortionCost(db::Database& database, int costBasis, bool stockKeeping, std::int64_t cardId,
                   double portionWeight, double cardCost, const QString& cardMarkup,
                   const QDate& costDate) {
    // The bases as offered: with stock keeping the last delivery comes first.
    const int basis = stockKeeping ? costBasis : costBasis + 1;
    // With stock keeping on, bases 0, 1 and 2 are used as given. With it off the offered list
    // starts at the requirement cost, so a costBasis of 0 becomes basis 1 and 1 becomes basis 2.
    if (basis == 0)
        return calc::PriceByLastDelivery(cardId, portionWeight, costDate, false);
    // The card cost is scaled by the portion weight over 100: cost 80 and weight 250 give 200.
    if (basis == 2)
        return cardCost * portionWeight / 100;
    // Any basis outside 0 to 2 costs nothing.
    if (basis != 1)
        return 0;
    double cost = calc::CalcRequirementLineCost(cardId, portionWeight, true, costDate);
    const core::SettingsRow settings = core::SettingsRow::read(database);
    // With the markup setting on, the card's own markup is used, with its comma read as a decimal
    // point. The settings' percentage applies only when the card's markup reads as 0. Cost 100
    // with "12,5" gives 112.5.
    if (settings.NACEN) {
        const double own = vb::Val(QString(cardMarkup).replace(QLatin1Char(','), QLatin1Char('.')));
        cost += cost * (own != 0 ? own : settings.NACEN_PR) / 100;
    }
    return cost;
}

LineRows DocumentLines(db::Database& database, const LinesRequest& r,
                       const std::vector<LineColumn>& columns) {
    LineRows rows;
    // An id below 1 names no saved document, so the list stays empty.
    if (r.documentId < 1)
        return rows;
    const QString sql = LinesSql(r);
    if (sql.isEmpty())
        return rows;
    // The stock keeping setting is read once per refill and passed to every dish's costing.
    const bool stockKeeping = core::SettingsRow::read(database).VestSkl;
    const int count = static_cast<int>(columns.size());
    try {
        database.forEachRow(sql, {db::Value(r.documentId)}, [&](const db::Row& row) {
            QStringList cells;
            cells.reserve(count);
            // Column 0 holds no value, matching the list's empty first column.
            cells << QString();
            // portion carries the cost from a row's sum cell to its summ cell. The sum column must
            // therefore come before summ, or the amount is 0.
            double portion = 0;
            for (int i = 1; i < count; ++i) {
                const QString& field = columns[static_cast<std::size_t>(i)].field;
                if (r.kind == kind::DayMenu && field == QLatin1String("sum")) {
                    // The four values after c18 are read at count-1 to count+2. This holds when
                    // the columns number one more than c1 to c18.
                    portion = PortionCost(database, r.costBasis, stockKeeping,
                                          row.at(count - 1).toInt64(), row.at(count).toDouble(),
                                          row.at(count + 1).toDouble(),
                                          row.at(count + 2).toString(), r.costDate);
                    cells << ListNumber(vb::Round(portion, r.roundDigits));
                } else if (r.kind == kind::DayMenu && field == QLatin1String("summ")) {
                    // The amount multiplies the eater count c2 by the unrounded portion cost, so
                    // it can differ from the shown price times the count. A portion of 1.236 shows
                    // as 1.24 with 2 digits, and 10 eaters give 12.36, not 12.4.
                    cells << ListNumber(vb::Round(row.at(1).toDouble() * portion, r.roundDigits));
                } else {
                    // A column beyond the query's values gets a null value. It shows empty, or as
                    // a space for sum_NDS and temphr.
                    cells << Cell(field, i - 1 < row.count() ? row.at(i - 1) : db::Value(),
                                  r.roundDigits);
                }
            }
            rows.push_back(cells);
        });
    } catch (const db::Error& e) {
        // A database error ends the refill but keeps the rows already added, so the list may show
        // only part of the lines.
        core::LogSwallowedError(QStringLiteral("DocumentLines"), e);
    }
    return rows;
}

double ListedTotal(const LineRows& rows, int documentKind) {
    // The column index counts the empty column 0, matching the cells DocumentLines builds. Rows
    // too short for the column and cells CDbl cannot read add nothing.
    const int column = AmountColumn(documentKind);
    double total = 0;
    for (const QStringList& row : rows)
        if (column < row.size())
            if (const auto v = vb::CDbl(row.at(column).trimmed()))
                total += *v;
    return total;
}

void StoreDocumentTotal(db::Database& database, int documentKind, std::int64_t documentId,
                        double total, int roundDigits, int costBasis) {
    // A food norm has no total, and id 0 names no header row, so nothing is written.
    if (documentKind == kind::FoodNorm || documentId == 0)
        return;
    if (documentKind == kind::DayMenu) {
        // A day menu's total is stored unrounded. filtr keeps the costing basis, with a negative
        // basis stored as 0.
        database.execute(
            QStringLiteral("UPDATE day_menu SET sum=?, filtr=? WHERE id=?"),
            {db::Value(total), db::Value(costBasis < 0 ? 0 : costBasis), db::Value(documentId)});
        return;
    }
    // Every other kind writes its rounded total into the header table that TablesOf names for it.
    database.execute(
        QStringLiteral("UPDATE %1 SET sum=? WHERE id=?").arg(TablesOf(documentKind).header),
        {db::Value(vb::Round(total, roundDigits)), db::Value(documentId)});
}

QString TotalCaption(double total, const QString& currency, bool dayMenuByLastDelivery) {
    // The currency follows the number directly, with no space between them.
    return (dayMenuByLastDelivery ? QStringLiteral("Итого (c учетом округлений по каждому блюду): ")
                                  : QStringLiteral("Итого: ")) +
           ListNumber(total) + currency;
}

} // namespace stock
