// The automatic supplier order on the 10-year kitchen, against its targets: one set-up of
// the six types of eaters of the 20-day plan-menu, ordered for 30 plan days, from the chosen
// first day to the written order under 1 s; its stock at the date within twice the bare
// statement that writes every storage's balances, timed interleaved with it.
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

void BM_AutoOrderOfThirtyPlanDays(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MakeSetUp(kitchen);
    FirstDayDialogs dialogs(kitchen.planDaysByMeals.front());
    std::int64_t lines = 0;
    for (auto _ : state) {
        const auto outcome = stock::RunAutoOrder(*core::CurrentDatabase(), dialogs);
        state.PauseTiming();
        lines = core::CurrentDatabase()
                    ->scalar(QStringLiteral("SELECT count(*) FROM order_point WHERE id_orders=?"),
                             {db::Value(outcome.orderId)})
                    .toInt64();
        state.ResumeTiming();
    }
    state.counters["order_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AutoOrderOfThirtyPlanDays)->Unit(benchmark::kMillisecond);

// The steps of the run, for the record: the demand of the 30 days, per product, compared.
void BM_DemandOfThirtyPlanDays(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    MakeSetUp(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const auto days = stock::BuildDayCondition(database, kitchen.menuTypeByMeals,
                                               kitchen.planDaysByMeals.front(), 30);
    std::size_t rows = 0;
    for (auto _ : state) {
        calc::Calculation calc(database);
        const auto demand = stock::DemandRows(calc, kitchen.menuTypeByMeals, days.dayIds);
        rows = demand.size();
        stock::WriteDemandPerProduct(calc, demand, 0, vb::Clock::today());
    }
    state.counters["demand_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DemandOfThirtyPlanDays)->Unit(benchmark::kMillisecond);

// The stock at the date against every storage's balances per unit and product written out by
// hand into the same table, committed as the work's are.
void BM_StockAtTheDate(benchmark::State& state) {
    benchkitchen::Open();
    db::Database& database = *core::CurrentDatabase();
    const QDate day = vb::Clock::today();
    const db::Params params = {db::Value::fromDate(day.addDays(1)), db::Value(0)};
    const QString insert =
        QStringLiteral("WITH ") + benchkitchen::BareBalanceCte(benchkitchen::InAStorage()) +
        QStringLiteral(" INSERT INTO VREM_OS (pid, idss, pname, osted, koef) SELECT b.pid AS pid, "
                       "b.idss AS idss, p.pname AS pname, round(sum(b.ostatok),3)*e.koef AS "
                       "osted, round(e.koef) AS koef FROM bare_balance AS b JOIN products AS p ON "
                       "p.id=b.pid JOIN ed_izmer AS e ON e.id=b.unit GROUP BY b.idss, b.unit, "
                       "b.pid ORDER BY b.idss, b.unit, b.pid");
    const auto bare = [&] {
        db::Transaction transaction(database);
        database.execute(QStringLiteral("DELETE FROM VREM_OS"));
        const int rows = database.execute(insert, params);
        transaction.commit();
        return rows;
    };
    const auto work = [&] { stock::WriteStockAtDate(database, day); };
    work();
    const long long written =
        database.scalar(QStringLiteral("SELECT count(*) FROM VREM_OS")).toInt64();
    if (!benchkitchen::SameRowCount(state, written, bare()))
        return;
    benchkitchen::TimeAgainstBare(state, work, bare);
    state.counters["rows"] = static_cast<double>(written);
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
