// The dish calculation engine on the 10-year kitchen, against the targets it must meet:
// the menu cost of one plain dish, the price of one plain card and the prices per gram of 60
// products at the last delivery, each within twice the bare statement that reads the lines
// with their last-delivery prices, also on the 40-year kitchen; the plan-menu summary's 120
// costings under 1 s; the composition and cost of every card under 1 s; the quantities of a
// menu-requirement of 40 dishes for 6 types of eaters under 100 ms. Each is timed interleaved with
// the bare statements that do the same through the nested cards by hand.
#include "calc/calculation.h"
#include "calc/cardcost.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "calc/prices.h"
#include "calc/quantities.h"
#include "core/boundset.h"
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A plain dish placed on a planned day of the menu planned by meals.
struct PlacedDish {
    std::int64_t day = 0, meal = 0, card = 0;
};

PlacedDish plainDish(const benchkitchen::Kitchen& kitchen) {
    const auto row = core::CurrentDatabase()->queryFirst(
        QStringLiteral("SELECT p.id_day, p.id_eating, p.id_card_recipes FROM plan_menu AS p "
                       "JOIN days AS d ON d.id=p.id_day WHERE d.id_type_menu=? AND NOT EXISTS "
                       "(SELECT 1 FROM recipes AS r WHERE r.id_card_recipes=p.id_card_recipes "
                       "AND r.isCard=-1) ORDER BY p.id LIMIT 1"),
        {db::Value(kitchen.menuTypeByMeals)});
    if (!row)
        std::abort();
    return {row->at(0).toInt64(), row->at(1).toInt64(), row->at(2).toInt64()};
}

// The last-delivery price per gram of each product of the table line (pid), written out by
// hand as the common tables batch, latest and price (pid, price): every batch of the products
// with its date, the latest date up to ?2 of each, the highest price of that date.
QString BareLastDeliveryPricesCte() {
    return QStringLiteral(
        " batch AS (SELECT s.id_product AS pid, s.cost/e.koef AS price,"
        "  CASE WHEN s.status=-1 THEN substr(ifnull(nullif(s.rddate,''),'1990-01-01'),1,10)"
        "  ELSE substr(r.rdate,1,10) END AS bdate"
        "  FROM storage AS s LEFT JOIN receipt AS r ON r.id=s.id_receipt"
        "  LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer"
        "  WHERE s.id_product IN (SELECT pid FROM line) AND (s.status=-1 OR r.status=-1)),"
        " latest AS (SELECT pid AS pid, max(bdate) AS dd FROM batch WHERE bdate<=?2 GROUP BY pid),"
        " price AS (SELECT b.pid AS pid, max(b.price) AS price FROM batch AS b"
        "  JOIN latest AS l ON l.pid=b.pid AND b.bdate=l.dd GROUP BY b.pid) ");
}

// The product lines of one plain card (?1) with their last-delivery prices up to ?2.
const QString BareCardLinesWithPrices =
    QStringLiteral(
        "WITH line AS (SELECT r.id_product AS pid, r.brutto AS brutto FROM recipes AS r "
        " WHERE r.id_card_recipes=?1 AND ifnull(r.isCard,0)<>-1 AND ifnull(r.isComment,0)<>-1"
        " AND ifnull(r.isVariant,0)<>-1),") +
    BareLastDeliveryPricesCte() +
    QStringLiteral("SELECT l.pid AS pid, l.brutto AS brutto, p.price AS price FROM line AS l "
                   "LEFT JOIN price AS p ON p.pid=l.pid");

// On the kitchens of 10 and 40 years (the argument "years").
void OnTheYoungestAndOldestKitchens(benchmark::internal::Benchmark* b) {
    b->ArgName("years")->Arg(10)->Arg(40);
}

const benchkitchen::Kitchen& KitchenOfYears(const benchmark::State& state) {
    return benchkitchen::Open(
        benchkitchen::KitchenSize::overYears(static_cast<int>(state.range(0))));
}

// The menu cost of one plain dish against the one statement that reads the dish's product
// lines with their last-delivery prices.
void BM_MenuCostOfOnePlainDishAgainstTheBareStatement(benchmark::State& state) {
    const auto& kitchen = KitchenOfYears(state);
    const PlacedDish dish = plainDish(kitchen);
    const auto eater = kitchen.eaterTypes.front();
    auto& database = *core::CurrentDatabase();
    benchkitchen::TimeAgainstBare(
        state,
        [&] {
            benchmark::DoNotOptimize(calc::CalcMenuCost(dish.day, eater, calc::MenuScope::Dish,
                                                        dish.meal, false, dish.card));
        },
        [&] {
            benchmark::DoNotOptimize(
                database.query(BareCardLinesWithPrices,
                               {db::Value(dish.card), db::Value::fromDate(kitchen.today)}));
        });
}
BENCHMARK(BM_MenuCostOfOnePlainDishAgainstTheBareStatement)
    ->Apply(OnTheYoungestAndOldestKitchens)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The price of a portion of one plain card at the last delivery, against the same statement.
void BM_PriceOfOnePlainCardByLastDelivery(benchmark::State& state) {
    const auto& kitchen = KitchenOfYears(state);
    const std::int64_t card = plainDish(kitchen).card;
    auto& database = *core::CurrentDatabase();
    benchkitchen::TimeAgainstBare(
        state,
        [&] {
            benchmark::DoNotOptimize(
                calc::PriceByLastDelivery(card, 250, kitchen.today, /*withoutMarkup=*/false));
        },
        [&] {
            benchmark::DoNotOptimize(database.query(
                BareCardLinesWithPrices, {db::Value(card), db::Value::fromDate(kitchen.today)}));
        });
}
BENCHMARK(BM_PriceOfOnePlainCardByLastDelivery)
    ->Apply(OnTheYoungestAndOldestKitchens)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The price per gram at the last delivery of 60 products, as a print asks for those of its
// lines, against the statement that reads them by hand.
void BM_PricesPerGramOfSixtyProducts(benchmark::State& state) {
    const auto& kitchen = KitchenOfYears(state);
    auto& database = *core::CurrentDatabase();
    std::vector<std::int64_t> products;
    database.forEachRow(
        QStringLiteral(
            "SELECT DISTINCT id_product AS id FROM storage ORDER BY id_product LIMIT 60"),
        {}, [&products](const db::Row& row) { products.push_back(row.at(0).toInt64()); });
    const QString sql = QStringLiteral("WITH line AS (SELECT value AS pid FROM json_each(?1)),") +
                        BareLastDeliveryPricesCte() +
                        QStringLiteral("SELECT pid AS pid, price AS price FROM price WHERE price "
                                       "IS NOT NULL");
    const db::Params params = {benchkitchen::IdList(products), db::Value::fromDate(kitchen.today)};
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            return static_cast<long long>(
                calc::LastDeliveryPricesPerGram(database, kitchen.today, products).size());
        },
        [&] { return benchkitchen::RowCount(database, sql, params); });
}
BENCHMARK(BM_PricesPerGramOfSixtyProducts)
    ->Apply(OnTheYoungestAndOldestKitchens)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The cost of dishes written out by hand, after the table dish (card, weight, a, b): the
// lines through the nested cards priced at each product's last delivery up to ?1, summed per
// a and b. ?2 and ?3 are the caller's.
QString BareDishCosts(const QString& dish, const QString& groups) {
    return QStringLiteral("WITH RECURSIVE dish AS (") + dish + QStringLiteral("), ") +
           benchkitchen::BareDishLinesCte() +
           QStringLiteral(
               ", delivery AS (SELECT s.id_product AS pid, s.cost/e.koef AS price, CASE WHEN "
               "s.status=-1 THEN substr(ifnull(nullif(s.rddate,''),'1990-01-01'),1,10) ELSE "
               "substr(r.rdate,1,10) END AS bdate FROM storage AS s LEFT JOIN receipt AS r ON "
               "r.id=s.id_receipt LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer WHERE "
               "(s.status=-1 OR r.status=-1)), "
               "price AS MATERIALIZED (SELECT pid AS pid, "
               "max(price) AS price FROM (SELECT pid AS pid, price AS price, bdate AS bdate, "
               "max(bdate) OVER (PARTITION BY pid) AS last FROM delivery WHERE bdate<=?1) WHERE "
               "bdate=last GROUP BY pid) SELECT %1, sum(l.brutto*ifnull(p.price,0)) AS cost FROM "
               "dish_line AS l LEFT JOIN price AS p ON p.pid=l.pid GROUP BY %1")
               .arg(groups);
}

// The plan-menu summary: every planned day for every type of eater, on one calculation.
void BM_PlanMenuSummaryCosts(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    auto& database = *core::CurrentDatabase();
    const QString sql = BareDishCosts(
        QStringLiteral("SELECT p.id_card_recipes AS card, o.output1 AS weight, p.id_day AS a, "
                       "o.id_type_eating AS b FROM plan_menu AS p JOIN output AS o ON "
                       "o.id_card_recipe=p.id_card_recipes WHERE p.id_day IN (SELECT value FROM "
                       "json_each(?2)) AND o.id_type_eating IN (SELECT value FROM json_each(?3))"),
        QStringLiteral("l.a, l.b"));
    const db::Params params = {db::Value::fromDate(kitchen.today),
                               benchkitchen::IdList(kitchen.planDaysByMeals),
                               benchkitchen::IdList(kitchen.eaterTypes)};
    const auto work = [&] {
        long long costs = 0;
        calc::Calculation calc(database);
        for (const auto day : kitchen.planDaysByMeals)
            for (const auto eater : kitchen.eaterTypes) {
                const auto cost =
                    calc::CalcMenuCost(calc, day, eater, calc::MenuScope::Day, 0, false);
                benchmark::DoNotOptimize(cost);
                ++costs;
            }
        return costs;
    };
    state.counters["calls"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(database, sql, params); }));
}
BENCHMARK(BM_PlanMenuSummaryCosts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole plan-menu per type of eater (every day at once).
void BM_PlanMenuCostPerEaterType(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    auto& database = *core::CurrentDatabase();
    const QString sql = BareDishCosts(
        QStringLiteral("SELECT p.id_card_recipes AS card, o.output1 AS weight, 0 AS a, "
                       "o.id_type_eating AS b FROM days AS d JOIN plan_menu AS p ON p.id_day=d.id "
                       "JOIN output AS o ON o.id_card_recipe=p.id_card_recipes WHERE "
                       "d.id_type_menu=?2 AND o.id_type_eating IN (SELECT value FROM "
                       "json_each(?3))"),
        QStringLiteral("l.b"));
    const db::Params params = {db::Value::fromDate(kitchen.today),
                               db::Value(kitchen.menuTypeByMeals),
                               benchkitchen::IdList(kitchen.eaterTypes)};
    const auto work = [&] {
        long long costs = 0;
        calc::Calculation calc(database);
        for (const auto eater : kitchen.eaterTypes) {
            const auto cost = calc::CalcMenuCost(calc, kitchen.menuTypeByMeals, eater,
                                                 calc::MenuScope::MenuType, 0, false);
            benchmark::DoNotOptimize(cost);
            ++costs;
        }
        return costs;
    };
    benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(database, sql, params); });
}
BENCHMARK(BM_PlanMenuCostPerEaterType)->UseManualTime()->Unit(benchmark::kMillisecond);

int storeEveryCost(const std::vector<std::int64_t>& ids) {
    auto& database = *core::CurrentDatabase();
    calc::CardCostCalculator calculator(database);
    calculator.preloadAll();
    db::Transaction transaction(database);
    const int written = calculator.store(ids);
    transaction.commit();
    return written;
}

std::vector<std::int64_t> everyCard() {
    std::vector<std::int64_t> ids;
    for (const auto& row :
         core::CurrentDatabase()->query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id")))
        ids.push_back(row.at(0).toInt64());
    return ids;
}

// Every card's lines through its nested cards, weighed as the card's own recipe records them.
const QString EveryCardLines = QStringLiteral("WITH RECURSIVE dish AS (SELECT c.id AS card, 100 "
                                              "AS weight, c.id AS a, 0 AS b FROM card_recipes AS "
                                              "c), ") +
                               benchkitchen::BareDishLinesCte();

// The edible share of a product's amount in a line, less the losses its owning card records.
QString Kept(const QString& amount, const QString& loss) {
    return QStringLiteral("%1*(100-ifnull(p.procNe,0))/100*l.netto/100*(100-ifnull(%2,0))/100")
        .arg(amount, loss);
}

// Every card's composition written by hand: fat, protein, carbohydrates and calories per card
// and in its output, then its vitamins written anew, each keeping the losses recorded for it.
// Answers the vitamin rows written.
int BareNutrientsOfEveryCard(db::Database& database) {
    const QString perCard = QStringLiteral(
        "SELECT l.a AS id, %1 AS fat, %2 AS protein, %3 AS carbohyd, %4 AS calories FROM "
        "dish_line AS l JOIN products AS p ON p.id=l.pid JOIN card_recipes AS o ON o.id=l.card "
        "UNION ALL SELECT c.id, 0, 0, 0, 0 FROM card_recipes AS c");
    const QString amounts =
        perCard.arg(Kept(QStringLiteral("p.fat"), QStringLiteral("o.pr_fat")),
                    Kept(QStringLiteral("p.protein"), QStringLiteral("o.pr_protein")),
                    Kept(QStringLiteral("p.carbohyd"), QStringLiteral("o.pr_carbohyd")),
                    Kept(QStringLiteral("p.calories"), QStringLiteral("o.pr_calories")));
    const QString output = QStringLiteral("ifnull(nullif(card_recipes.vih,''),100)/100");
    db::Transaction transaction(database);
    database.execute(
        EveryCardLines +
        QStringLiteral(" UPDATE card_recipes SET fat=round(n.fat,2), protein=round(n.protein,2), "
                       "carbohyd=round(n.carbohyd,2), calories=round(n.calories,2), "
                       "fat_vih=round(n.fat*%1,2), protein_vih=round(n.protein*%1,2), "
                       "carbohyd_vih=round(n.carbohyd*%1,2), calories_vih=round(n.calories*%1,2) "
                       "FROM (SELECT id AS id, sum(fat) AS fat, sum(protein) AS protein, "
                       "sum(carbohyd) AS carbohyd, sum(calories) AS calories FROM (%2) GROUP BY "
                       "id) AS n WHERE card_recipes.id=n.id")
            .arg(output, amounts));
    const db::Value last = database.scalar(QStringLiteral("SELECT max(IDcv) FROM card_vitamin"));
    const int written = database.execute(
        EveryCardLines +
        QStringLiteral(
            " INSERT INTO card_vitamin (id_card_recipes, id_vitamin, kol, kol_vih, vih, kolpr) "
            "SELECT s.id, s.vit, round(s.amount,4), round(s.amount*ifnull(nullif(c.vih,''),100)/"
            "100,2), ifnull(nullif(c.vih,''),100), (SELECT k.kolpr FROM card_vitamin AS k WHERE "
            "k.id_card_recipes=s.id AND k.id_vitamin=s.vit ORDER BY k.IDcv LIMIT 1) FROM (SELECT "
            "id AS id, vit AS vit, sum(amount) AS amount FROM (SELECT l.a AS id, q.id_vitamin AS "
            "vit, %1 AS amount FROM dish_line AS l JOIN products AS p ON p.id=l.pid JOIN "
            "vitamin_quantity AS q ON q.id_product=l.pid JOIN vitamin AS v ON v.id=q.id_vitamin "
            "AND v.ispCard=-1 LEFT JOIN card_vitamin AS loss ON loss.id_card_recipes=l.card AND "
            "loss.id_vitamin=q.id_vitamin UNION ALL SELECT c.id, v.id, 0 FROM card_recipes AS c, "
            "vitamin AS v WHERE v.ispCard=-1) GROUP BY id, vit) AS s JOIN card_recipes AS c ON "
            "c.id=s.id")
            .arg(Kept(QStringLiteral("q.quantity"), QStringLiteral("loss.kolpr"))));
    database.execute(QStringLiteral("DELETE FROM card_vitamin WHERE IDcv<=?"), {last});
    transaction.commit();
    return written;
}

long long CardVitaminRows() {
    return core::CurrentDatabase()
        ->scalar(QStringLiteral("SELECT count(*) FROM card_vitamin"))
        .toInt64();
}

// Against every card's composition written by hand.
void BM_NutrientsOfEveryCard(benchmark::State& state) {
    benchkitchen::Open();
    auto& database = *core::CurrentDatabase();
    const auto work = [] {
        const auto cycles = calc::RecalcAllCardsNutrition();
        benchmark::DoNotOptimize(cycles);
    };
    work();
    const long long rows = CardVitaminRows();
    BareNutrientsOfEveryCard(database);
    if (benchkitchen::SameRowCount(state, rows, CardVitaminRows()))
        benchkitchen::TimeAgainstBare(state, work, [&] { BareNutrientsOfEveryCard(database); });
}
BENCHMARK(BM_NutrientsOfEveryCard)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every card's cost written by hand: its lines through the nested cards at the products'
// planned prices per gram, stored in one statement. Answers the cards written.
int BareCostOfEveryCard(db::Database& database) {
    db::Transaction transaction(database);
    const int written = database.execute(
        EveryCardLines +
        QStringLiteral(", card_cost AS MATERIALIZED (SELECT l.a AS id, sum(l.brutto*p.plpris/"
                       "e.koef) AS cost FROM dish_line AS l JOIN products AS p ON p.id=l.pid JOIN "
                       "ed_izmer AS e ON e.id=p.id_ed_izmer WHERE ifnull(e.koef,0)<>0 GROUP BY "
                       "l.a) UPDATE card_recipes SET cost=round(ifnull((SELECT k.cost FROM "
                       "card_cost AS k WHERE k.id=card_recipes.id),0),2)"));
    transaction.commit();
    return written;
}

// Against every card's cost written by hand.
void BM_CostOfEveryCard(benchmark::State& state) {
    benchkitchen::Open();
    const auto ids = everyCard();
    auto& database = *core::CurrentDatabase();
    const auto bare = [&] { return BareCostOfEveryCard(database); };
    benchkitchen::TimeRowsAgainstBare(
        state, [&] { return storeEveryCost(ids); }, bare);
}
BENCHMARK(BM_CostOfEveryCard)->UseManualTime()->Unit(benchmark::kMillisecond);

// The target: composition and cost of all 3,000 cards, stored. Against both written by hand.
void BM_NutrientsAndCostOfEveryCard(benchmark::State& state) {
    benchkitchen::Open();
    const auto ids = everyCard();
    auto& database = *core::CurrentDatabase();
    benchkitchen::TimeRowsAgainstBare(
        state,
        [&] {
            const auto cycles = calc::RecalcAllCardsNutrition();
            benchmark::DoNotOptimize(cycles);
            return storeEveryCost(ids);
        },
        [&] {
            BareNutrientsOfEveryCard(database);
            return BareCostOfEveryCard(database);
        });
}
BENCHMARK(BM_NutrientsAndCostOfEveryCard)->UseManualTime()->Unit(benchmark::kMillisecond);

// The products of a menu-requirement: 40 plain dishes for each of 6 types of eaters, against
// one statement that sums each dish's product lines for each type's portion by hand.
void BM_RequirementQuantities(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::vector<std::int64_t> dishes(kitchen.plainCards.begin() + 100,
                                           kitchen.plainCards.begin() + 140);
    auto& database = *core::CurrentDatabase();
    const QString sql = QStringLiteral(
        "SELECT o.id_card_recipe AS card, o.id_type_eating AS eater, r.id_product AS pid, "
        "sum(r.brutto*o.output1/100) AS gross, sum(r.brutto*o.output1*?3/e.koef/100) AS "
        "gross_total, sum(r.netto*o.output1/100) AS net, sum(r.netto*o.output1*?3/e.koef/100) AS "
        "net_total FROM output AS o JOIN recipes AS r ON r.id_card_recipes=o.id_card_recipe JOIN "
        "products AS p ON p.id=r.id_product JOIN ed_izmer AS e ON e.id=p.id_ed_izmer AND "
        "e.koef<>0 WHERE o.id_card_recipe IN (SELECT value FROM json_each(?1)) AND "
        "o.id_type_eating IN (SELECT value FROM json_each(?2)) AND ifnull(r.isComment,0)<>-1 AND "
        "ifnull(r.isVariant,0)<>-1 GROUP BY o.id_card_recipe, o.id_type_eating, r.id_product "
        "ORDER BY o.id_card_recipe, o.id_type_eating, p.pname COLLATE NOCASE");
    const db::Params params = {core::IdSet(dishes), core::IdSet(kitchen.eaterTypes), 25};
    const auto work = [&] {
        long long rows = 0;
        calc::Calculation calc(database);
        for (const auto dish : dishes)
            for (const auto eater : kitchen.eaterTypes)
                rows +=
                    static_cast<long long>(calc::CardOutputProducts(calc, dish, eater, 25).size());
        return rows;
    };
    benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(database, sql, params); });
}
BENCHMARK(BM_RequirementQuantities)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
