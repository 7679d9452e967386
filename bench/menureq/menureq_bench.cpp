// The menu-requirement on the 10-year kitchen, against its targets: a working copy of 40
// dishes for 6 types of eaters built within 1 s (the share of its stock balances apart) and
// posted within 300 ms; its products issued from the batches within 300 ms; the balances of an
// editor's activation within 200 ms; the re-posting of 30 later requirements within 15 s.
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "menureq/requirementbalances.h"
#include "menureq/requirementdraft.h"
#include "menureq/requirementissue.h"
#include "menureq/requirementposting.h"
#include "menureq/requirementrepost.h"
#include "prompt/scriptedprompt.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A day menu of 40 dishes (plain and nesting cards), each for every type of eaters.
std::int64_t BigDayMenu(const benchkitchen::Kitchen& kitchen) {
    static std::int64_t made = 0;
    if (made != 0)
        return made;
    db::Database& database = *core::CurrentDatabase();
    db::Transaction transaction(database);
    made = database.insert(QStringLiteral("day_menu"),
                           {{QStringLiteral("ddate"), db::Value::fromDate(kitchen.today)},
                            {QStringLiteral("nom"), QStringLiteral("Б-40")},
                            {QStringLiteral("id_type_menu"), db::Value(kitchen.menuTypeByMeals)}});
    const std::int64_t meal =
        database.scalar(QStringLiteral("SELECT id FROM eating ORDER BY id LIMIT 1")).toInt64();
    for (int dish = 0; dish < 40; ++dish) {
        const auto& cards = dish % 4 == 0 ? kitchen.nestingLevels.front() : kitchen.plainCards;
        const std::int64_t card = cards[static_cast<std::size_t>(dish * 7) % cards.size()];
        const std::int64_t point = database.insert(
            QStringLiteral("day_menu_point"), {{QStringLiteral("id_day_menu"), db::Value(made)},
                                               {QStringLiteral("id_card_recipe"), db::Value(card)},
                                               {QStringLiteral("id_eating"), db::Value(meal)}});
        for (const std::int64_t type : kitchen.eaterTypes)
            database.insert(QStringLiteral("quantity_eating"),
                            {{QStringLiteral("id_day_menu_point"), db::Value(point)},
                             {QStringLiteral("id_type_eating"), db::Value(type)},
                             {QStringLiteral("quantity"), 25}});
    }
    transaction.commit();
    return made;
}

void BM_BuildWorkingCopy(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    core::globals().QuietRequirementBuild = -1;
    for (auto _ : state) {
        const std::int64_t draft =
            menureq::BuildRequirementFromDayMenu(*core::CurrentDatabase(), dayMenu);
        state.PauseTiming();
        state.counters["lines"] = static_cast<double>(
            core::CurrentDatabase()
                ->scalar(QStringLiteral("SELECT count(*) FROM MENUTR_POINT1 WHERE IDM1=?"),
                         {db::Value(draft)})
                .toInt64());
        menureq::ClearRequirementDraft(*core::CurrentDatabase(), draft);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildWorkingCopy)->Unit(benchmark::kMillisecond);

// The share of the build that is the stock balance of its products (one query for all).
void BM_BuildBalancesShare(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    const std::vector<std::int64_t> products = menureq::DraftProducts(database, draft);
    for (auto _ : state)
        benchmark::DoNotOptimize(menureq::ProductBalances(
            database, kitchen.today, 0, menureq::ApprovedExpenseOfDayMenu(database, dayMenu),
            products, menureq::GramRounding::None));
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_BuildBalancesShare)->Unit(benchmark::kMillisecond);

void BM_PostWorkingCopy(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    menureq::PostingRequest request;
    request.dayMenuId = dayMenu;
    request.draftId = draft;
    request.updateDayMenu = true;
    for (auto _ : state)
        menureq::PostRequirement(database, request);
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_PostWorkingCopy)->Unit(benchmark::kMillisecond);

// The issue of the working copy's products from the batches into its expense document, with
// the posting that follows; every issue writes the document's lines anew.
void BM_PerformIssue(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    prompt::ScopedScriptedPrompt quiet;
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    menureq::IssueRequest request;
    request.dayMenuId = dayMenu;
    request.draftId = draft;
    request.silent = true;
    menureq::IssueResult result;
    for (auto _ : state)
        result = menureq::PerformIssue(database, request);
    state.counters["lines"] = static_cast<double>(
        database
            .scalar(QStringLiteral("SELECT count(*) FROM expense WHERE id_expence_docum=?"),
                    {db::Value(result.expenseDocument)})
            .toInt64());
    state.counters["target_ms"] = 300;
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_PerformIssue)->Unit(benchmark::kMillisecond);

void BM_ActivationBalances(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    for (auto _ : state)
        menureq::RefreshDraftBalances(database, draft, dayMenu, 0,
                                      menureq::ApprovedExpenseOfDayMenu(database, dayMenu));
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_ActivationBalances)->Unit(benchmark::kMillisecond);

// The part of the activation that reads the stock: the balances of the working copy's
// products, without writing them into its lines.
void BM_ActivationBalanceQuery(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t dayMenu = BigDayMenu(kitchen);
    db::Database& database = *core::CurrentDatabase();
    const std::int64_t draft = menureq::BuildRequirementFromDayMenu(database, dayMenu);
    const auto products = menureq::DraftProducts(database, draft);
    for (auto _ : state) {
        const auto balances =
            menureq::ProductBalances(database, menureq::DayMenuDate(database, dayMenu), 0,
                                     menureq::ApprovedExpenseOfDayMenu(database, dayMenu), products,
                                     menureq::GramRounding::WholeGrams);
        state.counters["products"] = static_cast<double>(balances.size());
    }
    menureq::ClearRequirementDraft(database, draft);
}
BENCHMARK(BM_ActivationBalanceQuery)->Unit(benchmark::kMillisecond);

void BM_RepostThirtyRequirements(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    prompt::ScopedScriptedPrompt prompts;
    for (auto _ : state) {
        prompts->queueAnswer(prompt::Answer::Yes);
        prompts->queueAnswer(prompt::Answer::Yes);
        const bool done = menureq::RepostLaterRequirements(kitchen.today.addDays(-29));
        if (!done)
            state.SkipWithError("the re-posting did not finish");
    }
}
BENCHMARK(BM_RepostThirtyRequirements)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
