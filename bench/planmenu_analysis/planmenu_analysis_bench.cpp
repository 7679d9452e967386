// The plan-menu analyses on the 10-year kitchen with a 30-day plan-menu, against their targets:
// each analysis of the menu analyses window within 300 ms; the whole-plan summary with costs and
// vitamins within 1 s, a day's within 100 ms; the tablet's check figures within 300 ms; the
// analysis table of a cell with costs within 100 ms; the need of a day menu against 100,000 batches
// within 300 ms. The tablet figures, the norms, the repeats, the needs and the day-menu expense
// are timed interleaved with the bare statements that read or write the same rows.
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"
#include "planmenu/analysis/cellanalysis.h"
#include "planmenu/analysis/dayexpense.h"
#include "planmenu/analysis/dishrepeats.h"
#include "planmenu/analysis/mealshares.h"
#include "planmenu/analysis/normsanalysis.h"
#include "planmenu/analysis/plansummary.h"
#include "planmenu/analysis/productdishes.h"
#include "planmenu/analysis/stockneed.h"
#include "planmenu/analysis/tabletfigures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace planmenu::analysis;

namespace {

db::Database& kitchenDb() {
    return *core::CurrentDatabase();
}

// The analyses are measured on a 30-day plan-menu of five meals of four dishes a day.
const benchkitchen::Kitchen& planKitchen() {
    benchkitchen::KitchenSize size;
    size.planMenuDays = 30;
    size.dishesPerPlanDay = 20;
    return benchkitchen::Open(size);
}

void BM_SummaryWholePlanWithCostsAndVitamins(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    PlanSummaryOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.dayId = kitchen.planDaysByMeals.front();
    o.withCosts = true;
    o.withVitamins = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPlanSummary(kitchenDb(), o));
}
BENCHMARK(BM_SummaryWholePlanWithCostsAndVitamins)->Unit(benchmark::kMillisecond);

void BM_SummaryOfADay(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    PlanSummaryOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.dayId = kitchen.planDaysByMeals.front();
    o.scope = SummaryScope::Day;
    o.withCosts = true;
    o.withVitamins = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPlanSummary(kitchenDb(), o));
}
BENCHMARK(BM_SummaryOfADay)->Unit(benchmark::kMillisecond);

void BM_CellAnalysisWithCosts(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    const auto row = kitchenDb().queryFirst(
        QStringLiteral("SELECT id_card_recipes, id_eating, id_day FROM plan_menu WHERE id_day=? "
                       "ORDER BY id LIMIT 1"),
        {db::Value(static_cast<long long>(kitchen.planDaysByMeals.front()))});
    CellAnalysisOptions o;
    o.menuTypeId = kitchen.menuTypeByMeals;
    o.eaterTypeId = kitchen.eaterTypes.front();
    o.cardId = row->at(0).toInt64();
    o.mealId = row->at(1).toInt64();
    o.dayId = row->at(2).toInt64();
    o.withCosts = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildCellAnalysis(kitchenDb(), o));
}
BENCHMARK(BM_CellAnalysisWithCosts)->Unit(benchmark::kMillisecond);

// Against the figures written by hand: the volume and energy limits of the meals, and the
// energy of each meal of each day beside its day's, for the type of eaters.
void BM_TabletFigures(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    const db::Params params = {db::Value(kitchen.menuTypeByMeals),
                               db::Value(kitchen.eaterTypes.front())};
    const auto bare = [&] {
        benchmark::DoNotOptimize(kitchenDb().query(
            QStringLiteral("SELECT id_eating AS e, status AS s, objemMin AS lo, objemMax AS hi "
                           "FROM sobblud WHERE id_type_eating=?"),
            {params[1]}));
        benchmark::DoNotOptimize(kitchenDb().query(QStringLiteral(
            "SELECT id_eating AS e, status AS s, proz1 AS p1, proz2 AS p2 FROM rasps_call")));
        return benchkitchen::RowCount(
            kitchenDb(),
            QStringLiteral("SELECT p.id_day AS day, ifnull(p.id_eating,0) AS meal, "
                           "sum(o.output1*c.calories/100.0) AS cal, sum(sum(o.output1*c.calories/"
                           "100.0)) OVER (PARTITION BY p.id_day) AS day_cal FROM plan_menu AS p "
                           "JOIN days AS d ON d.id=p.id_day AND d.id_type_menu=?1 JOIN "
                           "card_recipes AS c ON c.id=p.id_card_recipes JOIN output AS o ON "
                           "o.id_card_recipe=c.id AND o.id_type_eating=?2 GROUP BY p.id_day, "
                           "ifnull(p.id_eating,0)"),
            params);
    };
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            long long checks = 0;
            TabletFigures figures(kitchenDb(), kitchen.menuTypeByMeals, kitchen.eaterTypes.front());
            for (const auto day : kitchen.planDaysByMeals)
                for (std::int64_t meal = 1; meal <= 5; ++meal) {
                    benchmark::DoNotOptimize(figures.check(day, meal, 500));
                    ++checks;
                }
            return checks;
        },
        bare);
}
BENCHMARK(BM_TabletFigures)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against the plan's products written by hand: the planned dishes for each active type of
// eaters of the menu, through their nested cards, summed per day, type and product; then the
// norms of those types, each beside its product's plan over the days.
void BM_NormsAnalysis(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    const QString planned =
        QStringLiteral("WITH RECURSIVE dish AS (SELECT pm.id_card_recipes AS card, o.output1 AS "
                       "weight, d.id AS a, t.id AS b FROM plan_menu AS pm JOIN days AS d ON "
                       "d.id=pm.id_day AND d.id_type_menu=?1 JOIN card_recipes AS c ON "
                       "c.id=pm.id_card_recipes JOIN type_eating AS t ON t.id_type_menu=?1 AND "
                       "t.status=-1 JOIN output AS o ON o.id_card_recipe=pm.id_card_recipes AND "
                       "o.id_type_eating=t.id), ") +
        benchkitchen::BareDishLinesCte();
    const QString dayPlans =
        planned + QStringLiteral(" SELECT l.a AS day, l.b AS tid, l.pid AS pid, "
                                 "sum(l.brutto) AS plan FROM dish_line AS l GROUP BY "
                                 "l.a, l.b, l.pid");
    const QString norms =
        planned + QStringLiteral(", plan AS MATERIALIZED (SELECT l.b AS tid, l.pid AS pid, "
                                 "sum(l.brutto) AS plan FROM dish_line AS l GROUP BY l.b, l.pid) "
                                 "SELECT t.shname AS shname, p.pname AS pname, n.norm AS norm, "
                                 "n.gname AS gname, ifnull(pl.plan,0) AS plan FROM norms AS n "
                                 "JOIN type_eating AS t ON t.id=n.id_type_eating LEFT JOIN "
                                 "products AS p ON p.id=n.id_product LEFT JOIN plan AS pl ON "
                                 "pl.tid=t.id AND pl.pid=n.id_product WHERE n.norm IS NOT NULL "
                                 "AND t.id_type_menu=?1 AND t.status=-1 ORDER BY n.gname, "
                                 "p.pname");
    const db::Params params = {db::Value(kitchen.menuTypeByMeals)};
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            const NormsAnalysis a = BuildNormsAnalysis(kitchenDb(), kitchen.menuTypeByMeals);
            benchmark::DoNotOptimize(NormListRows(kitchenDb(), a));
            benchmark::DoNotOptimize(NormsByDayRows(kitchenDb(), a, -1));
            return static_cast<long long>(a.dayPlans.size());
        },
        [&] {
            benchmark::DoNotOptimize(benchkitchen::RowCount(kitchenDb(), norms, params));
            return benchkitchen::RowCount(kitchenDb(), dayPlans, params);
        });
}
BENCHMARK(BM_NormsAnalysis)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MealShares(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FillMealShares(kitchenDb(), kitchen.menuTypeByMeals, ShareFactor::Calories));
}
BENCHMARK(BM_MealShares)->Unit(benchmark::kMillisecond);

// Against every dish of the plan written by hand, each marked when it stands twice on a day or
// on another day within two of it, the days taken as a cycle.
void BM_DishRepeats(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    const QString sql = QStringLiteral(
        "WITH day AS MATERIALIZED (SELECT d.id AS id, row_number() OVER (ORDER BY d.id) AS n, "
        "count(*) OVER () AS total FROM days AS d WHERE d.id_type_menu=?1), serving AS "
        "MATERIALIZED (SELECT p.id AS id, p.id_card_recipes AS card, d.n AS n, d.total AS total "
        "FROM plan_menu AS p JOIN day AS d ON d.id=p.id_day) SELECT c.cname AS cname, "
        "ifnull(c.number,'') || iif(c.numRec IS NULL, '', '/' || c.numRec) AS numrec_number, c.id "
        "AS id, EXISTS (SELECT 1 FROM serving AS a JOIN serving AS b ON b.card=a.card AND "
        "b.id<>a.id WHERE a.card=c.id AND min(abs(a.n-b.n), a.total-abs(a.n-b.n))<=2) AS repeated "
        "FROM card_recipes AS c WHERE c.id IN (SELECT card FROM serving) ORDER BY c.cname, c.id");
    const db::Params params = {db::Value(kitchen.menuTypeByMeals)};
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            return static_cast<long long>(
                DishRepeatRows(kitchenDb(), kitchen.menuTypeByMeals).size());
        },
        [&] { return benchkitchen::RowCount(kitchenDb(), sql, params); });
}
BENCHMARK(BM_DishRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProductsByDishes(benchmark::State& state) {
    const auto& kitchen = planKitchen();
    for (auto _ : state) {
        const auto uses = PlanProductUses(kitchenDb(), kitchen.menuTypeByMeals);
        const AnalysisRows products = PlanProductRows(uses);
        benchmark::DoNotOptimize(
            ProductDishRows(kitchenDb(), uses, ProductIdOfRow(products.front())));
    }
}
BENCHMARK(BM_ProductsByDishes)->Unit(benchmark::kMillisecond);

// The need of a day menu against the stock written by hand: its dishes for each type of eaters
// through their nested cards, a line per product and type, beside the product's stock in
// grams at the day menu's date. ?1 the next day's start, ?2 no expense left out, ?3 the day menu.
const QString BareNeedAgainstStock =
    QStringLiteral("WITH RECURSIVE dish AS (SELECT p.id_card_recipe AS card, o.output1 AS weight, "
                   "q.id_type_eating AS a, q.quantity AS b FROM day_menu_point AS p CROSS JOIN "
                   "quantity_eating AS "
                   "q ON q.id_day_menu_point=p.id AND q.quantity>0 JOIN type_eating AS t ON "
                   "t.id=q.id_type_eating AND t.status=-1 JOIN output AS o ON "
                   "o.id_card_recipe=p.id_card_recipe AND o.id_type_eating=q.id_type_eating WHERE "
                   "p.id_day_menu=?3), ") +
    benchkitchen::BareDishLinesCte() + QStringLiteral(", ") +
    benchkitchen::BareBalanceCte(
        QStringLiteral(" AND s.id_product IN (SELECT pid FROM dish_line)")) +
    QStringLiteral(", stock AS MATERIALIZED (SELECT b.pid AS pid, sum(b.ostatok*e.koef) AS grams "
                   "FROM bare_balance AS b JOIN ed_izmer AS e ON e.id=b.unit GROUP BY b.pid) "
                   "SELECT p.pname AS pname, t.shname AS shname, sum(l.brutto*l.b) AS need, "
                   "s.grams AS stock, l.pid AS pid FROM dish_line AS l JOIN products AS p ON "
                   "p.id=l.pid JOIN type_eating AS t ON t.id=l.a LEFT JOIN stock AS s ON "
                   "s.pid=l.pid GROUP BY l.pid, l.a ORDER BY p.pname, l.pid, t.shname");

void NeedAgainstStockPair(benchmark::State& state, std::int64_t dayMenu, const QDate& today) {
    const QDate dated = kitchenDb()
                            .scalar(QStringLiteral("SELECT ddate FROM day_menu WHERE id=?"),
                                    {db::Value(static_cast<long long>(dayMenu))})
                            .toDate();
    const db::Params params = {db::Value::fromDate((dated.isValid() ? dated : today).addDays(1)),
                               db::Value(0), db::Value(static_cast<long long>(dayMenu))};
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            return static_cast<long long>(
                NeedAgainstStock(kitchenDb(), dayMenu, today).rows.size());
        },
        [&] { return benchkitchen::RowCount(kitchenDb(), BareNeedAgainstStock, params); });
}

void BM_NeedAgainstStock(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    NeedAgainstStockPair(state, kitchen.dayMenus.back(), kitchen.today);
}
BENCHMARK(BM_NeedAgainstStock)->UseManualTime()->Unit(benchmark::kMillisecond);

// A day menu of 40 dishes on the kitchen's last day: the dishes of its last day menus, with
// their eaters, copied once.
std::int64_t FortyDishDayMenu(const benchkitchen::Kitchen& kitchen) {
    static std::int64_t made = 0;
    if (made != 0)
        return made;
    db::Database& database = kitchenDb();
    db::Transaction transaction(database);
    made = database.insert(
        QStringLiteral("day_menu"),
        {{QStringLiteral("ddate"), db::Value::fromDate(kitchen.today)},
         {QStringLiteral("nom"), QStringLiteral("Б-40")},
         {QStringLiteral("id_type_menu"),
          db::Value(static_cast<long long>(
              database
                  .scalar(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                          {db::Value(static_cast<long long>(kitchen.dayMenus.back()))})
                  .toInt64()))}});
    const auto points =
        database.query(QStringLiteral("SELECT id, id_card_recipe, id_eating FROM day_menu_point "
                                      "ORDER BY id DESC LIMIT 40"));
    for (const db::Row& point : points) {
        const auto copy = database.insert(
            QStringLiteral("day_menu_point"),
            {{QStringLiteral("id_day_menu"), db::Value(static_cast<long long>(made))},
             {QStringLiteral("id_card_recipe"), point.at(1)},
             {QStringLiteral("id_eating"), point.at(2)}});
        database.execute(QStringLiteral("INSERT INTO quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) SELECT ?, id_type_eating, "
                                        "quantity FROM quantity_eating WHERE id_day_menu_point=?"),
                         {db::Value(static_cast<long long>(copy)), point.at(0)});
    }
    transaction.commit();
    return made;
}

void BM_NeedAgainstStockOfFortyDishes(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    NeedAgainstStockPair(state, FortyDishDayMenu(kitchen), kitchen.today);
}
BENCHMARK(BM_NeedAgainstStockOfFortyDishes)->UseManualTime()->Unit(benchmark::kMillisecond);

// The day-menu expense written by hand: each type's need of each product, in grams, laid
// along the product's batches in issue order, each stretch a batch meets a line, the last batch
// taking what the stock lacks; batches and needs met in one ordered pass per type and product.
// ?1 the next day's start, ?2 no expense left out, ?3 the day menu, ?4 its menu type, ?5 the
// expense document.
const QString BareDayMenuExpense =
    QStringLiteral(
        "WITH RECURSIVE dish AS (SELECT p.id_card_recipe AS card, o.output1 AS weight, "
        "q.id_type_eating AS a, q.quantity AS b FROM day_menu_point AS p CROSS JOIN "
        "quantity_eating AS "
        "q ON q.id_day_menu_point=p.id AND q.quantity>0 JOIN type_eating AS t ON "
        "t.id=q.id_type_eating AND t.status=-1 AND t.id_type_menu=?4 JOIN output AS o ON "
        "o.id_card_recipe=p.id_card_recipe AND o.id_type_eating=q.id_type_eating WHERE "
        "p.id_day_menu=?3), ") +
    benchkitchen::BareDishLinesCte() + QStringLiteral(", ") +
    benchkitchen::BareBalanceCte(
        QStringLiteral(" AND s.id_product IN (SELECT pid FROM dish_line)")) +
    QStringLiteral(
        ", batch AS MATERIALIZED (SELECT b.id AS id, b.pid AS pid, ifnull(nullif(u.koef,0),1) AS "
        "koef, "
        "b.sell_by AS sell_by, b.dated AS dated, max(round(b.ostatok,3)*ifnull(nullif(u.koef,0),"
        "1),0) AS bal FROM bare_balance AS b LEFT JOIN ed_izmer AS u ON u.id=b.unit), need AS "
        "MATERIALIZED "
        "(SELECT l.a AS tid, l.pid AS pid, sum(l.brutto*l.b) AS grams FROM dish_line AS l GROUP "
        "BY l.a, l.pid), mark AS (SELECT t.tid AS tid, b.pid AS pid, sum(b.bal) OVER w - b.bal AS "
        "x, 0 AS kind, row_number() OVER w AS ord, b.id AS bid, b.koef AS koef, NULL AS grams "
        "FROM need AS t JOIN batch AS b ON b.pid=t.pid WINDOW w AS (PARTITION BY t.tid, b.pid "
        "ORDER BY b.sell_by, b.dated, b.id ROWS UNBOUNDED PRECEDING) UNION ALL "
        "SELECT tid, pid, grams, 1, 0, NULL, NULL, grams FROM need), run AS (SELECT tid AS tid, "
        "pid AS pid, x AS x, kind AS kind, ord AS ord, bid AS bid, koef AS koef, max(grams) OVER "
        "(PARTITION BY tid, pid) AS total, lead(x) OVER o AS nx, count(bid) OVER o AS gb FROM "
        "mark WINDOW o AS (PARTITION BY tid, pid ORDER BY x, kind, ord ROWS UNBOUNDED "
        "PRECEDING)), stretch AS (SELECT tid AS tid, pid AS pid, x AS x, "
        "min(ifnull(nx,total),total)-x AS len, first_value(bid) OVER b AS bid, first_value(koef) "
        "OVER b AS koef FROM run WINDOW b AS (PARTITION BY tid, pid, gb ORDER BY x, kind, ord)) "
        "INSERT INTO expense (id_storage, quantity, id_expence_docum, id_type_eating) SELECT "
        "bid, round(sum(len)/koef,3), ?5, tid FROM stretch WHERE len>0 AND bid IS NOT NULL GROUP "
        "BY tid, pid, bid HAVING round(sum(len),3)>0 ORDER BY tid, pid, min(x)");

// The day-menu expense of the same day menu: a draft document, so the balances stay. Against
// the document written by hand, a draft too.
void BM_DayMenuExpenseOfFortyDishes(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = FortyDishDayMenu(kitchen);
    const std::int64_t menuType =
        kitchenDb()
            .scalar(QStringLiteral("SELECT id_type_menu FROM day_menu WHERE id=?"),
                    {db::Value(static_cast<long long>(dayMenu))})
            .toInt64();
    const auto bare = [&] {
        db::Transaction transaction(kitchenDb());
        kitchenDb().execute(
            QStringLiteral("INSERT INTO expence_docum (ddate, status) VALUES (?,0)"),
            {db::Value::fromDate(kitchen.today)});
        const db::Value document(kitchenDb().lastInsertId());
        const int lines = kitchenDb().execute(
            BareDayMenuExpense, {db::Value::fromDate(kitchen.today.addDays(1)), db::Value(0),
                                 db::Value(static_cast<long long>(dayMenu)),
                                 db::Value(static_cast<long long>(menuType)), document});
        kitchenDb().execute(QStringLiteral("UPDATE expence_docum SET sum=(SELECT "
                                           "round(sum(s.cost*e.quantity),3) FROM expense AS e JOIN "
                                           "storage AS s ON s.id=e.id_storage WHERE "
                                           "e.id_expence_docum=?1) WHERE id=?1"),
                            {document});
        transaction.commit();
        return lines;
    };
    std::int64_t document = 0;
    const auto work = [&] {
        document = WriteDayMenuExpense(kitchenDb(), dayMenu, menuType, kitchen.today);
    };
    long long lines = 0;
    const auto count = [&] {
        lines = kitchenDb()
                    .scalar(QStringLiteral("SELECT count(*) FROM expense WHERE id_expence_docum=?"),
                            {db::Value(static_cast<long long>(document))})
                    .toInt64();
    };
    work();
    count();
    if (benchkitchen::SameRowCount(state, lines, bare()))
        benchkitchen::TimeAgainstBare(state, work, bare, count);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DayMenuExpenseOfFortyDishes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
