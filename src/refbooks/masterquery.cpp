/*
 * Builds the SQL text and positional parameters that fill a mode's master list. The layout's own
 * loadQuery wins when it is set. Otherwise the mode picks a statement. Filtered books bind the
 * chosen filter id. Journals bind the period's first day start and the day after its last day.
 * Stock journals put rounding digits and a sum mask ahead of the period. Mode 19 sums batch
 * remainders in code and passes them as one JSON array. Parameters are pushed in the order of the
 * ? marks in the text, so changing either one without the other misbinds every value.
 */
#include "masterquery.h"

#include "sqltexts.h"

#include "stock/batchbalances.h"
#include "vb/vb.h"

#include <QHash>

#include <map>

namespace refbooks {

namespace {

using sql::DayAfter;
using sql::DayStart;
using sql::Id;

// A filtered book without a choice compares with 0 and so lists nothing.
db::Value FilterValue(const MasterQueryInputs& in) {
    return Id(in.filterId.value_or(0));
}

Query Filtered(const QString& text, const MasterQueryInputs& in) {
    // Filtered binds exactly one value, so every text passed to it holds exactly one ?.
    return {text, {FilterValue(in)}};
}

// The journals read their period from the first day's start to the last day's end.
Query Journal(const QString& text, const MasterQueryInputs& in, db::Params head = {}) {
    // Head values come before the period because their ? marks stand in the select list, ahead of
    // the WHERE clause's period marks.
    head.push_back(DayStart(in.periodStart));
    head.push_back(DayAfter(in.periodEnd));
    return {text, std::move(head)};
}

// "Выполнен" or "Утвержден" for a posted document, "Черновик" for a draft.
QString StatusWord(const QString& field, const char* posted) {
    // %1 appears twice and arg fills both places. Any status other than -1 or 0 gives an empty
    // word.
    return QStringLiteral("CASE WHEN %1=-1 THEN '%2' WHEN %1=0 THEN 'Черновик' ELSE '' END")
        .arg(field, QString::fromUtf8(posted));
}

// A stock journal: its status word, its date and time, its sum rounded and formatted.
Query StockJournal(int mode, const QString& select, const MasterQueryInputs& in) {
    return Journal(select, in,
                   {db::Value(JournalRoundDigits(mode, in.roundDigitsText)),
                    db::Value(JournalSumMask(in.maskDigitsText))});
}

// The two ? marks take the rounding digits and then the mask, which is why StockJournal passes
// them in that order.
const QString kSum = QStringLiteral("format(round(%1,?),?) AS summ");

// Modes 2, 4, 5 and 32 share this tail and differ only in the columns they select. The filter id
// binds to id_type_meal.
const QString kCards = QStringLiteral(
    "FROM card_recipes AS c, type_culinary AS tc, receptur AS r WHERE c.id_type_culinary=tc.id "
    "AND c.id_type_meal=? AND r.id=c.id_receptur ORDER BY c.id");

// One row per product and unit: the remainders of its batches, read with the shared routine
// in one ordered pass, summed here and handed to the statement as a list.
Query StockRemainders(db::Database& database, const MasterQueryInputs& in) {
    // Without a chosen filter the query has no text at all.
    if (!in.filterId)
        return {};
    // Summed through a hash, a few thousand groups for many thousands of batches, then put
    // in the order of product and unit.
    QHash<std::pair<std::int64_t, std::int64_t>, double> summed;
    // Of today's stock only the batches with something left are read; every product and unit
    // with a batch counted still has its row.
    const stock::BatchFilter filter = stock::LiveOnlyWhereKept(database, in.periodStart, {});
    // The seeds are inserted before the pass, so the additions below land on them.
    if (filter.liveOnly)
        for (const auto& group : stock::CountedProductUnits(database, *in.filterId, in.periodStart))
            summed.insert(group, 0.0);
    stock::ForEachCountedBatchRemainder(database, *in.filterId, in.periodStart, filter,
                                        [&summed](const stock::BatchRemainder& b) {
                                            // A group that was not seeded starts at 0.0, which
                                            // operator[] gives it.
                                            summed[{b.productId, b.unitId}] += b.remainder;
                                        });
    // The pair key compares product id first and then unit id. Copying into the map fixes the row
    // order that the hash leaves unspecified.
    const std::map<std::pair<std::int64_t, std::int64_t>, double> sums(summed.keyValueBegin(),
                                                                       summed.keyValueEnd());
    QString groups = QStringLiteral("[");
    for (const auto& [key, remainder] : sums) {
        // The comma goes in only once the text holds more than its opening bracket. This gives,
        // for example, [[5,2,1.5],[5,3,0]], or "[]" when there are no groups, which lists no rows.
        if (groups.size() > 1)
            groups += QLatin1Char(',');
        groups += QStringLiteral("[%1,%2,%3]")
                      .arg(key.first)
                      .arg(key.second)
                      .arg(QString::number(remainder, 'g', 17));
    }
    groups += QLatin1Char(']');
    // The inner joins drop any group whose product or unit id has no row in products or ed_izmer.
    return {
        QStringLiteral("SELECT p.pname AS pname, e.ename AS ename, g.ost AS ost, "
                       "g.id_ed_izmer AS [s.id_ed_izmer], "
                       "g.id_product AS id_product FROM (SELECT json_extract(j.value,'$[0]') AS "
                       "id_product, json_extract(j.value,'$[1]') AS id_ed_izmer, "
                       "round(json_extract(j.value,'$[2]'),3) AS ost FROM json_each(?) AS j) AS g "
                       "JOIN ed_izmer AS e ON e.id=g.id_ed_izmer "
                       "JOIN products AS p ON p.id=g.id_product"),
        {groups}};
}

} // namespace

int JournalRoundDigits(int mode, const QString& roundDigitsText) {
    // Modes 25 and 28 default to 2 digits and the other modes to 3. A text that is not a number,
    // or lies outside 0 to 15, falls back to that default.
    const int fallback = mode == 25 || mode == 28 ? 2 : 3;
    const auto digits = vb::CDbl(roundDigitsText);
    if (!digits || *digits < 0 || *digits > 15)
        return fallback;
    // A fractional count such as 2.5 is truncated to 2.
    return static_cast<int>(*digits);
}

QString JournalSumMask(const QString& maskDigitsText) {
    const auto typed = vb::CDbl(maskDigitsText);
    // Text that is not a number gives 3 digits, so "0.000". Typed values are rounded first, so 1.6
    // gives "0.00".
    const int digits = typed ? static_cast<int>(vb::Round(*typed, 0)) : 3;
    if (digits >= 1 && digits <= 4)
        return QStringLiteral("0.") + QString(digits, QLatin1Char('0'));
    // Zero, negative or more than four digits all give five decimals.
    return QStringLiteral("0.00000");
}

int TrimNormGroupNames(db::Database& database) {
    // The WHERE clause leaves names that are already trimmed out of the update.
    return database.execute(
        QStringLiteral("UPDATE norms SET gname=trim(gname) WHERE gname<>trim(gname)"));
}

Query MasterQuery(db::Database& database, const ModeLayout& layout, const MasterQueryInputs& in) {
    // A layout's own query replaces every mode-specific text below and binds no parameters.
    if (!layout.loadQuery.isEmpty())
        return {layout.loadQuery, {}};
    switch (layout.mode) {
    case 57:
        // Day and month are padded to two digits, and the month gets 1 added, so day_n 5 and mes_n
        // 2 give "05.03". A null day or month becomes an empty part, because length of null fails
        // the test and ifnull catches it.
        return Filtered(
            QStringLiteral(
                "SELECT *, CASE WHEN length(day_n)<2 THEN '0' || day_n ELSE ifnull(day_n,'') END "
                "|| '.' || CASE WHEN length(mes_n+1)<2 THEN '0' || (mes_n+1) "
                "ELSE ifnull(mes_n+1,'') END AS dN, "
                "CASE WHEN length(day_o)<2 THEN '0' || day_o ELSE ifnull(day_o,'') END || '.' "
                "|| CASE WHEN length(mes_o+1)<2 THEN '0' || (mes_o+1) ELSE ifnull(mes_o+1,'') "
                "END AS [do] FROM sezon WHERE id_product=?"),
            in);
    case 55:
        // A row with a false status shows its minimum alone. Any other row shows "minimum -
        // maximum", with a missing bound shown empty.
        return Filtered(
            QStringLiteral("SELECT *, iif(NOT sobblud.status, sobblud.objemmin, "
                           "ifnull(cstr(sobblud.objemmin),'') || ' - ' || "
                           "ifnull(cstr(sobblud.objemmax),'')) AS objem FROM sobblud, eating "
                           "WHERE sobblud.id_type_eating=? AND eating.id=sobblud.id_eating "
                           "ORDER BY ename"),
            in);
    case 52:
        return Filtered(QStringLiteral("SELECT * FROM PLSTOIM WHERE PLSTOIM.id_type_eating=? "
                                       "ORDER BY pldate"),
                        in);
    case 8:
        // Rows whose type_eating.status is 0 are excluded even when that type is the chosen
        // filter.
        return Filtered(
            QStringLiteral("SELECT norms.*, products.pname AS pname, type_eating.shname AS "
                           "shname FROM type_eating, products, norms "
                           "WHERE products.id=norms.id_product "
                           "AND type_eating.id=norms.id_type_eating "
                           "AND NOT type_eating.status=0 AND type_eating.id=? "
                           "ORDER BY norms.gname, products.pname"),
            in);
    case 4:
    case 5:
        return Filtered(QStringLiteral("SELECT c.number AS number, c.cname AS [c.cname], "
                                       "c.id_type_culinary AS id_type_culinary, namesh, "
                                       "tc.cname AS [tc.cname], c.id AS id, c.fat AS fat, "
                                       "c.protein AS protein, c.carbohyd AS carbohyd, "
                                       "c.calories AS calories, c.b1, c.b2, c.c, c.ca, c.fe, "
                                       "c.numrec AS numrec ") +
                            kCards,
                        in);
    case 31:
        return Filtered(QStringLiteral("SELECT * FROM days WHERE id_type_menu=?"), in);
    case 2:
        return Filtered(QStringLiteral("SELECT c.number AS number, c.cname AS [c.cname], "
                                       "c.id_type_culinary AS id_type_culinary, namesh, "
                                       "tc.cname AS [tc.cname], c.id AS id, c.cost AS cost, "
                                       "c.numrec AS numrec ") +
                            kCards,
                        in);
    case 32:
        return Filtered(
            QStringLiteral(
                "SELECT c.number AS number, c.numrec AS numrec, c.cname AS [c.cname], namesh, "
                "c.id_type_culinary AS id_type_culinary, c.description AS description, "
                "tc.cname AS [tc.cname], c.id AS id, c.b1, c.b2, c.c, c.ca, c.fe, c.fat AS fat, "
                "c.protein AS protein, c.carbohyd AS carbohyd, c.calories AS calories, "
                "c.cost AS cost, c.pr_fat AS pr_fat, c.pr_carbohyd AS pr_carbohyd, "
                "c.pr_call AS pr_call, c.pr_c, c.pr_ca, c.pr_fe, c.pr_b1, c.pr_b2, "
                "c.pr_protein AS pr_protein, c.orgOc AS orgOc ") +
                kCards,
            in);
    case 14:
    case 15:
        return Filtered(QStringLiteral("SELECT * FROM products AS p WHERE p.id_product_group=? "
                                       "ORDER BY pname"),
                        in);
    case 12:
        return Filtered(
            QStringLiteral(
                "SELECT p.*, e.ename AS ename, ifnull(cstr(p.time_storage),'') || ' ' || "
                "CASE p.time_period WHEN 1 THEN 'час.' WHEN 2 THEN 'сут.' WHEN 3 THEN 'нед.' "
                "WHEN 4 THEN 'мес.' WHEN 5 THEN 'г.' ELSE '' END AS t_storage, "
                "CASE p.rule_okr WHEN 1 THEN 'целых (1)' WHEN 2 THEN 'десятых (1,5)' "
                "WHEN 3 THEN 'сотых (1,55)' WHEN 4 THEN 'тысячных (1,555)' ELSE '' END AS rul, "
                "iif(p.trueVit,'Да','Нет') AS Tvit, iif(p.trueLak,'Да','Нет') AS Tlak, "
                "p.id AS [p.id] FROM products AS p, ed_izmer AS e "
                "WHERE p.id_ed_izmer=e.id AND p.id_product_group=? ORDER BY p.pname"),
            in);
    case 44:
        // Only the period is bound: the start, then the day after the end.
        return Journal(
            QStringLiteral(
                "SELECT m.date AS date, m.stoim AS stoim, "
                "iif(e.id IS NULL,'Нет документа расхода',e.[№docum]) AS nomE, "
                "iif(m.status=-1,'Выполнен расход','Не выполнен расход') AS st, "
                "e.id AS [e.id], m.idm AS IDM, day_menu.nom AS nom, day_menu.ddate AS ddate "
                "FROM ((menutr AS m LEFT JOIN expence_docum AS e ON m.id_ex=e.id) "
                "LEFT JOIN menutm ON m.idm=menutm.idm) "
                "LEFT JOIN day_menu ON day_menu.id=menutm.id_day_menu "
                "WHERE m.date>=? AND m.date<?"),
            in);
    case 11:
        // The menu type name expression is built into the text before binding, so its SQL holds no
        // ? marks of its own.
        return Journal(
            QStringLiteral("SELECT %1 AS ttname, iif(t.status=1,'по категориям блюд',"
                           "'по приемам пищи') AS st, dm.ddate AS ddate, dm.comment AS comment, "
                           "dm.id AS id, dm.sum AS sum, iif(dm.status=-1,'Выполнен расход',"
                           "'Не выполнен расход') AS stat, dm.nom AS nom, dm.idd_tm AS idd_tm "
                           "FROM type_menu AS t, day_menu AS dm WHERE t.id=dm.id_type_menu "
                           "AND dm.ddate>=? AND dm.ddate<? ORDER BY dm.id")
                .arg(sql::MenuTypeName(QStringLiteral("t"))),
            in);
    case 16: {
        // The same half statement is used twice. One copy joins vitamins with pro=0 and the other
        // products with pro=-1. %5 names the alias whose id must match vr.id_vitamin.
        const QString half = QStringLiteral(
            "SELECT vr.*, %1 AS time11, %2 AS time22, %3 AS shname, c.cname AS cname "
            "FROM vitamin_report AS vr, %4, card_recipes AS c "
            "WHERE c.id=vr.id_cards_recipes AND %5.id=vr.id_vitamin "
            "AND vr.vdate>=? AND vr.vdate<? AND vr.pro=%6");
        const QString t1 = sql::ShortTime(QStringLiteral("vr.time1"));
        const QString t2 = sql::ShortTime(QStringLiteral("vr.time2"));
        Query q;
        q.sql = half.arg(t1, t2, QStringLiteral("v.shname"), QStringLiteral("vitamin AS v"),
                         QStringLiteral("v"), QStringLiteral("0")) +
                QStringLiteral(" UNION ALL ") +
                half.arg(t1, t2, QStringLiteral("p.pname"), QStringLiteral("products AS p"),
                         QStringLiteral("p"), QStringLiteral("-1"));
        // Each half has its own two period marks, so the values go in the order start, end, start,
        // end.
        for (int i = 0; i < 2; ++i) {
            q.params.push_back(DayStart(in.periodStart));
            q.params.push_back(DayAfter(in.periodEnd));
        }
        return q;
    }
    case 22:
        // The bound order is rounding digits, mask, period start, then the day after the period
        // end.
        return StockJournal(
            22,
            QStringLiteral("SELECT *, %1 AS ddatetime, %2 AS stat, %3 FROM expence_docum "
                           "WHERE ddate>=? AND ddate<?")
                .arg(sql::DateAndTime(QStringLiteral("ddate"), QStringLiteral("dtime")),
                     StatusWord(QStringLiteral("status"), "Выполнен"),
                     kSum.arg(QStringLiteral("[sum]"))),
            in);
    case 24:
        return StockJournal(
            24,
            QStringLiteral("SELECT r.*, s.sname AS sname, %1 AS rdatetime, %2 AS stat, %3, "
                           "r.id AS [r.id] FROM receipt AS r LEFT JOIN supplier AS s "
                           "ON s.id=r.id_supplier WHERE r.rdate>=? AND r.rdate<?")
                .arg(sql::DateAndTime(QStringLiteral("r.rdate"), QStringLiteral("r.rtime")),
                     StatusWord(QStringLiteral("r.status"), "Выполнен"),
                     kSum.arg(QStringLiteral("r.[sum]"))),
            in);
    case 28:
        return StockJournal(
            28,
            QStringLiteral("SELECT o.*, s.sname AS sname, %1 AS stat, CASE WHEN o.status1=-1 "
                           "THEN 'Да' WHEN o.status1=0 THEN 'Нет' ELSE '' END AS stat1, %2, "
                           "o.id AS [o.id] FROM orders AS o LEFT JOIN supplier AS s "
                           "ON s.id=o.id_supplier WHERE o.odate>=? AND o.odate<?")
                .arg(StatusWord(QStringLiteral("o.status"), "Утвержден"),
                     kSum.arg(QStringLiteral("o.[sum]"))),
            in);
    case 25:
        return StockJournal(
            25,
            QStringLiteral("SELECT *, %1 AS wdatetime, %2 AS stat, %3 FROM spisanie AS sp "
                           "WHERE wdate>=? AND wdate<?")
                .arg(sql::DateAndTime(QStringLiteral("wdate"), QStringLiteral("wtime")),
                     StatusWord(QStringLiteral("status"), "Выполнено"),
                     kSum.arg(QStringLiteral("[sum]"))),
            in);
    case 19:
        // Mode 19 reads its remainders at the period start and does not use the period end.
        return StockRemainders(database, in);
    default:
        // Modes without a statement get an empty query.
        return {};
    }
}

} // namespace refbooks
