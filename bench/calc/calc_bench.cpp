#include "calc/cardcost.h"
#include "calc/menucost.h"
#include "calc/nutrition.h"
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "database/createorupgrade.h"
#include "db/transaction.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

constexpr int kProducts = 2000;
constexpr int kPlainCards = 2000;
constexpr int kNestingCards = 1000; // four levels of 250 cards, each nesting the level below
constexpr int kDays = 20;
constexpr int kEaterTypes = 6;
constexpr int kVitamins = 5;

std::int64_t gMenuType = 0;

void insertRows(db::Database& database, const QString& sql, int count,
                const std::function<db::Params(int)>& values) {
    for (int i = 1; i <= count; ++i)
        database.execute(sql, values(i));
}

// A kitchen of 2,000 products, 3,000 cards (a third nesting others, down to four levels)
// and a 20-day plan-menu for six types of eaters, with deliveries and vitamin contents.
void BuildKitchen(db::Database& database) {
    std::mt19937 random(20260315);
    auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    db::Transaction transaction(database);
    database.execute(QStringLiteral("UPDATE INF SET NACEN=-1, NACEN_PR=15"));
    database.execute(QStringLiteral("INSERT INTO ed_izmer (koef) VALUES (1000), (1), (50)"));
    insertRows(database,
               QStringLiteral("INSERT INTO products (pname, id_ed_izmer, plpris, fat, protein, "
                              "carbohyd, calories, procNe, rule_okr) VALUES (?,?,?,?,?,?,?,?,2)"),
               kProducts, [&](int i) {
                   return db::Params{QStringLiteral("Продукт %1").arg(i),
                                     pick(1, 3),
                                     uniform(10, 900),
                                     uniform(0, 30),
                                     uniform(0, 25),
                                     uniform(0, 70),
                                     uniform(20, 800),
                                     i % 4 == 0 ? uniform(5, 30) : 0.0};
               });
    for (int v = 1; v <= kVitamins; ++v)
        database.execute(QStringLiteral("INSERT INTO vitamin (shname, ispCard) VALUES (?, -1)"),
                         {QStringLiteral("V%1").arg(v)});
    insertRows(database,
               QStringLiteral("INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) "
                              "VALUES (?,?,?)"),
               kProducts * 3, [&](int i) {
                   return db::Params{(i - 1) / 3 + 1, (i - 1) % 3 + 1, uniform(0, 50)};
               });
    for (int e = 1; e <= kEaterTypes; ++e)
        database.execute(
            QStringLiteral("INSERT INTO type_eating (status, id_type_menu) VALUES (-1, 1)"));

    const int cards = kPlainCards + kNestingCards;
    insertRows(database,
               QStringLiteral("INSERT INTO card_recipes (cname, id_type_meal, pr_fat, pr_protein, "
                              "pr_carbohyd, pr_calories, vih, nacenka) VALUES (?,?,?,?,?,?,?,?)"),
               cards, [&](int i) {
                   return db::Params{QStringLiteral("Блюдо %1").arg(i),
                                     pick(1, 10),
                                     uniform(0, 20),
                                     uniform(0, 20),
                                     uniform(0, 20),
                                     uniform(0, 20),
                                     i % 3 == 0 ? db::Value() : db::Value(150),
                                     i % 5 == 0 ? db::Value(10) : db::Value()};
               });
    const QString recipeSql =
        QStringLiteral("INSERT INTO recipes (id_card_recipes, id_product, brutto, netto, isCard) "
                       "VALUES (?,?,?,?,?)");
    for (int c = 1; c <= cards; ++c) {
        const int productLines = c <= kPlainCards ? pick(5, 10) : 5;
        for (int l = 0; l < productLines; ++l) {
            const double brutto = uniform(2, 60);
            database.execute(recipeSql, {c, pick(1, kProducts), brutto, brutto * 0.85, 0});
        }
        if (c > kPlainCards) {
            // Cards of level k (1..4) nest cards of level k-1.
            const int level = (c - kPlainCards - 1) / (kNestingCards / 4) + 1;
            const int low = level == 1 ? 1 : kPlainCards + (level - 2) * (kNestingCards / 4) + 1;
            const int high = level == 1 ? kPlainCards : low + kNestingCards / 4 - 1;
            for (int n = 0; n < 2; ++n)
                database.execute(recipeSql, {c, pick(low, high), 0, uniform(10, 40), -1});
        }
        for (int e = 1; e <= kEaterTypes; ++e)
            database.execute(QStringLiteral("INSERT INTO output (id_card_recipe, id_type_eating, "
                                            "output1) VALUES (?,?,?)"),
                             {c, e, 150 + 20 * e});
    }
    for (int r = 1; r <= 100; ++r) {
        database.execute(QStringLiteral("INSERT INTO receipt (rdate, status) VALUES (?, ?)"),
                         {QStringLiteral("2026-%1-%2")
                              .arg(1 + r % 3, 2, 10, QLatin1Char('0'))
                              .arg(1 + r % 28, 2, 10, QLatin1Char('0')),
                          r % 10 == 0 ? 0 : -1});
        for (int b = 0; b < 30; ++b)
            database.execute(QStringLiteral("INSERT INTO storage (id_product, id_receipt, cost, "
                                            "id_ed_izmer, quantity) VALUES (?,?,?,?,10)"),
                             {pick(1, kProducts), r, uniform(10, 900), pick(1, 3)});
    }
    database.execute(QStringLiteral("INSERT INTO type_menu (tname, status) VALUES ('м', 0)"));
    gMenuType = database.lastInsertId();
    for (int d = 1; d <= kDays; ++d) {
        database.execute(QStringLiteral("INSERT INTO days (dname, id_type_menu) VALUES (?, ?)"),
                         {d, gMenuType});
        const auto day = database.lastInsertId();
        for (int meal = 1; meal <= 5; ++meal)
            for (int dish = 0; dish < 3; ++dish)
                database.execute(QStringLiteral("INSERT INTO plan_menu (id_day, id_eating, "
                                                "id_card_recipes, id_type_meal) VALUES (?,?,?,?)"),
                                 {static_cast<long long>(day), meal, pick(1, cards), pick(1, 10)});
    }
    transaction.commit();
}

db::Database& Kitchen() {
    static QTemporaryDir folder;
    if (!core::CurrentDatabase()) {
        const QString path = folder.filePath(QStringLiteral("kitchen.db"));
        if (!database::CreateOrUpgradeDatabase(path, true) ||
            !database::CreateOrUpgradeDatabase(path, false))
            std::abort();
        core::SetCurrentDatabase(db::Database::open(path));
        core::globals().RoundDigits = 3;
        BuildKitchen(*core::CurrentDatabase());
    }
    return *core::CurrentDatabase();
}

void BM_NutrientsOfEveryCard(benchmark::State& state) {
    Kitchen();
    for (auto _ : state) {
        const auto cycles = calc::RecalcAllCardsNutrition();
        benchmark::DoNotOptimize(cycles);
    }
    state.counters["cards"] = kPlainCards + kNestingCards;
}
BENCHMARK(BM_NutrientsOfEveryCard)->Unit(benchmark::kMillisecond);

void BM_CostOfEveryCard(benchmark::State& state) {
    auto& database = Kitchen();
    const auto ids = database.query(QStringLiteral("SELECT id FROM card_recipes ORDER BY id"));
    for (auto _ : state) {
        calc::CardCostCalculator calculator(database);
        calculator.preloadAll();
        db::Transaction transaction(database);
        for (const auto& row : ids)
            calculator.store(row.at(0).toInt64());
        transaction.commit();
    }
}
BENCHMARK(BM_CostOfEveryCard)->Unit(benchmark::kMillisecond);

void BM_PlanMenuCostPerEaterType(benchmark::State& state) {
    Kitchen();
    for (auto _ : state) {
        for (int eater = 1; eater <= kEaterTypes; ++eater) {
            const auto cost =
                calc::CalcMenuCost(gMenuType, eater, calc::MenuScope::MenuType, 0, false);
            benchmark::DoNotOptimize(cost);
        }
    }
    state.counters["eater_types"] = kEaterTypes;
}
BENCHMARK(BM_PlanMenuCostPerEaterType)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv); // the database opening may speak through a message box
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
