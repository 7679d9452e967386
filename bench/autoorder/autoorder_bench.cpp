// The automatic supplier order on the 10-year kitchen, against its targets: one set-up of
// the six types of eaters of the 20-day plan-menu, ordered for 30 plan days, from the chosen
// first day to the written order under 1 s; its stock at the date within twice the bare
// statement that writes every storage's balances. The run and its steps are each timed
// interleaved with the bare statements doing the same work.
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"
#include "stock/autoorder.h"
#include "stock/autoorderdemand.h"
#include "stock/autoorderstock.h"
#include "vb/clock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Answers the day dialog with the menu's first plan day and shows nothing.
class FirstDayDialogs : public stock::AutoOrderDialogs {
public:
    explicit FirstDayDialogs(std::int64_t day) : m_day(day) {}
    std::optional<std::int64_t> ChoosePlanDay(const stock::PlanDayChoice&) override {
        return m_day;
    }
    void ShowOrder(std::int64_t) override {}
    void ShowWriteOff(std::int64_t) override {}

private:
    std::int64_t m_day;
};

// One set-up of every type of eaters of the menu planned by meals, for all storages.
void MakeSetUp(const benchkitchen::Kitchen& kitchen) {
    db::Database& database = *core::CurrentDatabase();
    database.execute(QStringLiteral("DELETE FROM AvtZak_Point"));
    database.execute(QStringLiteral("DELETE FROM AvtZak"));
    const auto setUp =
        database.insert(QStringLiteral("AvtZak"),
                        {{QStringLiteral("id_storge"), 0},
                         {QStringLiteral("id_type_menu"), db::Value(kitchen.menuTypeByMeals)},
                         {QStringLiteral("day"), 30}});
    for (const auto eater : kitchen.eaterTypes)
        database.insert(QStringLiteral("AvtZak_Point"),
                        {{QStringLiteral("IDAvt"), db::Value(setUp)},
                         {QStringLiteral("id_type_eating"), db::Value(eater)},
                         {QStringLiteral("kol"), 25}});
}

// Every storage's balances per unit and product at the day, written by hand into the stock
// table: ?1 the next day's start, ?2 no expense left out.
const QString BareStockAtTheDate =
    QStringLiteral("WITH ") + benchkitchen::BareBalanceCte(benchkitchen::InAStorage()) +
    QStringLiteral(" INSERT INTO VREM_OS (pid, idss, pname, osted, koef) SELECT b.pid AS pid, "
                   "b.idss AS idss, p.pname AS pname, round(sum(b.ostatok),3)*e.koef AS "
                   "osted, round(e.koef) AS koef FROM bare_balance AS b JOIN products AS p ON "
                   "p.id=b.pid JOIN ed_izmer AS e ON e.id=b.unit GROUP BY b.idss, b.unit, "
                   "b.pid ORDER BY b.idss, b.unit, b.pid");

// The product lines of the plan days' dishes (?1, repeats kept) for each type of eaters of the
// set-ups of the menu type ?2, through their nested cards: a the type, b its eaters.
const QString DemandLines =
    QStringLiteral(
        "WITH RECURSIVE dish AS (SELECT pm.id_card_recipes AS card, o.output1 AS weight, t.id AS "
        "a, ap.kol AS b FROM json_each(?1) AS j JOIN plan_menu AS pm ON pm.id_day=j.value JOIN "
        "AvtZak AS z ON z.id_type_menu=?2 JOIN AvtZak_Point AS ap ON ap.IDAvt=z.IDAvt JOIN "
        "type_eating AS t ON t.id=ap.id_type_eating AND t.status=-1 JOIN output AS o ON "
        "o.id_card_recipe=pm.id_card_recipes AND o.id_type_eating=t.id), ") +
    benchkitchen::BareDishLinesCte();

// The demand per product in its unit, written by hand into the demand table.
const QString BareDemandPerProduct =
    DemandLines +
    QStringLiteral(" INSERT INTO VREM_TAB_KOL (pid, pname, kol, koef, eid, idss_verm) SELECT "
                   "l.pid, ifnull(p.pname,' '), sum(l.brutto*l.b/round(e.koef)), round(e.koef), "
                   "e.id, 0 FROM dish_line AS l JOIN products AS p ON p.id=l.pid JOIN ed_izmer "
                   "AS e ON e.id=p.id_ed_izmer WHERE round(e.koef)<>0 AND l.b IS NOT NULL GROUP "
                   "BY l.pid ORDER BY l.pid");

// Against the run written by hand in one transaction: the stock, the demand lines and the
// demand per product, what the stock lacks, the stock booked, and the order with a line per
// product at its last batch's price.
void BM_AutoOrderOfThirtyPlanDays(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MakeSetUp(kitchen);
    db::Database& database = *core::CurrentDatabase();
    FirstDayDialogs dialogs(kitchen.planDaysByMeals.front());
    const QDate day = vb::Clock::today();
    const auto days = stock::BuildDayCondition(database, kitchen.menuTypeByMeals,
                                               kitchen.planDaysByMeals.front(), 30);
    const db::Params demand = {benchkitchen::IdList(days.dayIds),
                               db::Value(kitchen.menuTypeByMeals)};
    const QString lacking = QStringLiteral(
        "FROM VREM_TAB_KOL AS k LEFT JOIN (SELECT o.pid AS pid, o.koef AS koef, sum(o.osted) AS "
        "grams FROM VREM_OS AS o GROUP BY o.pid, o.koef) AS s ON s.pid=k.pid AND s.koef=k.koef "
        "WHERE k.kol IS NOT NULL");
    const auto bare = [&] {
        db::Transaction transaction(database);
        for (const char* table : {"VREM_TAB", "VREM_TAB_KOL", "VREM_OS", "VREMAUTOZ"})
            database.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        database.execute(BareStockAtTheDate, {db::Value::fromDate(day.addDays(1)), db::Value(0)});
        database.execute(DemandLines + QStringLiteral(" INSERT INTO VREMAUTOZ (id, kol1, tid, "
                                                      "id_card_recipes, koltip, rule_okr) SELECT "
                                                      "l.pid, l.brutto, l.a, l.card, l.b, "
                                                      "p.rule_okr FROM dish_line AS l JOIN "
                                                      "products AS p ON p.id=l.pid"),
                         demand);
        database.execute(BareDemandPerProduct, demand);
        database.execute(QStringLiteral("INSERT INTO VREM_TAB (id_product, id_ed_izmer, quantity, "
                                        "idss) SELECT k.pid, k.eid, k.kol-ifnull(s.grams,0)/"
                                        "k.koef, 0 ") +
                         lacking + QStringLiteral(" AND k.kol*k.koef>ifnull(s.grams,0)"));
        database.execute(QStringLiteral("UPDATE VREM_OS SET osted=round(b.grams-b.kol*b.koef,3), "
                                        "bolll=iif(b.grams<b.kol*b.koef,-1,0) FROM (SELECT k.pid "
                                        "AS pid, k.koef AS koef, k.kol AS kol, ifnull(s.grams,0) "
                                        "AS grams ") +
                         lacking +
                         QStringLiteral(") AS b WHERE VREM_OS.pid=b.pid AND "
                                        "VREM_OS.koef=b.koef"));
        database.execute(QStringLiteral("INSERT INTO orders (odate, sum, status) VALUES (?,0,-1)"),
                         {db::Value::fromDate(day)});
        const db::Value order(database.lastInsertId());
        const int lines = database.execute(
            QStringLiteral(
                "INSERT INTO order_point (id_orders, id_product, id_ed_izmer, cost, idss, "
                "quantity, quantity1) SELECT ?1, v.id_product, v.id_ed_izmer, ifnull((SELECT "
                "s.cost*u.koef/e.koef FROM storage AS s JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
                "JOIN ed_izmer AS u ON u.id=v.id_ed_izmer WHERE s.id_product=v.id_product ORDER "
                "BY s.rddate DESC, s.date_realization DESC, s.id DESC LIMIT 1), p.plpris), "
                "(SELECT min(IDSS) FROM storages), abs(round(sum(v.quantity),3)), "
                "abs(round(sum(v.quantity),3)) FROM VREM_TAB AS v LEFT JOIN products AS p ON "
                "p.id=v.id_product GROUP BY v.id_product, v.id_ed_izmer, v.idss ORDER BY "
                "v.id_product, v.id_ed_izmer, v.idss"),
            {order});
        database.execute(QStringLiteral("INSERT INTO ZAKAZ (id_type_menu, id_day, id_orders) "
                                        "VALUES (?,?,?)"),
                         {db::Value(kitchen.menuTypeByMeals),
                          db::Value(kitchen.planDaysByMeals.front()), order});
        database.execute(QStringLiteral("UPDATE orders SET sum=(SELECT round(sum(cost*quantity),"
                                        "3) FROM order_point WHERE id_orders=?1) WHERE id=?1"),
                         {order});
        transaction.commit();
        return lines;
    };
    stock::AutoOrderOutcome outcome;
    const auto work = [&] { outcome = stock::RunAutoOrder(database, dialogs); };
    work();
    const long long lines =
        database
            .scalar(QStringLiteral("SELECT count(*) FROM order_point WHERE id_orders=?"),
                    {db::Value(outcome.orderId)})
            .toInt64();
    if (benchkitchen::SameRowCount(state, lines, bare()))
        benchkitchen::TimeAgainstBare(state, work, bare);
    state.counters["order_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AutoOrderOfThirtyPlanDays)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bare side of a step that writes its result into a work table: the table emptied and
// filled by one statement, in one transaction; then, after the work has filled it, the pair
// checked on the rows of both and timed. Answers the rows the work wrote.
template <class Work>
long long RefillAgainstBare(benchmark::State& state, Work work, const QString& table,
                            const QString& insert, const db::Params& params) {
    db::Database& database = *core::CurrentDatabase();
    const auto bare = [&] {
        db::Transaction transaction(database);
        database.execute(QStringLiteral("DELETE FROM ") + table);
        const int rows = database.execute(insert, params);
        transaction.commit();
        return rows;
    };
    work();
    const long long rows =
        database.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt64();
    if (benchkitchen::SameRowCount(state, rows, bare()))
        benchkitchen::TimeAgainstBare(state, work, bare);
    return rows;
}

// The steps of the run, for the record: the demand of the 30 days, per product, compared.
// Against the demand per product written by hand: the plan days' dishes for each type of
// eaters of the set-up, through their nested cards, summed in each product's unit.
void BM_DemandOfThirtyPlanDays(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MakeSetUp(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const auto days = stock::BuildDayCondition(database, kitchen.menuTypeByMeals,
                                               kitchen.planDaysByMeals.front(), 30);
    const db::Params params = {benchkitchen::IdList(days.dayIds),
                               db::Value(kitchen.menuTypeByMeals)};
    std::size_t rows = 0;
    const auto work = [&] {
        calc::Calculation calc(database);
        const auto demand = stock::DemandRows(calc, kitchen.menuTypeByMeals, days.dayIds);
        rows = demand.size();
        stock::WriteDemandPerProduct(calc, demand, 0, vb::Clock::today());
    };
    state.counters["products"] = static_cast<double>(RefillAgainstBare(
        state, work, QStringLiteral("VREM_TAB_KOL"), BareDemandPerProduct, params));
    state.counters["demand_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DemandOfThirtyPlanDays)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stock at the date against every storage's balances per unit and product written out by
// hand into the same table, committed as the work's are.
void BM_StockAtTheDate(benchmark::State& state) {
    benchkitchen::Open();
    db::Database& database = *core::CurrentDatabase();
    const QDate day = vb::Clock::today();
    const db::Params params = {db::Value::fromDate(day.addDays(1)), db::Value(0)};
    const auto work = [&] { stock::WriteStockAtDate(database, day); };
    state.counters["rows"] = static_cast<double>(
        RefillAgainstBare(state, work, QStringLiteral("VREM_OS"), BareStockAtTheDate, params));
}
BENCHMARK(BM_StockAtTheDate)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
