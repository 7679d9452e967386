// The plan-menu editor on the 10-year kitchen (a 20-day plan-menu of 300 dishes for 6 types
// of eaters), against its targets: choosing the plan-menu until the tablet is filled within
// 100 ms; one dish moved by drag and drop with the tablet's refill within 100 ms; one
// keystroke of the dish picker's search over 3,000 cards within 100 ms.
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/listview.h"
#include "kitchen/kitchen.h"
#include "planmenu/frmpm.h"
#include "planmenu/frmsd1map.h"
#include "planmenu/planedits.h"
#include "prompt/scriptedprompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace planmenu;

std::unique_ptr<frmPM> OpenWindowOn(const benchkitchen::Kitchen& kitchen) {
    auto window = std::make_unique<frmPM>(core::OpenRequest(core::WindowMode::PlanMenu));
    window->resize(1400, 800);
    window->show();
    const int position = window->menuChooser()->findData(
        QVariant::fromValue(static_cast<long long>(kitchen.menuTypeByMeals)));
    window->menuChooser()->setCurrentIndex(position);
    window->Cm1_Click(0);
    return window;
}

void BM_ChooseThePlanMenuUntilTheTabletIsFilled(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    prompt::ScopedScriptedPrompt prompts;
    auto window = OpenWindowOn(kitchen);
    for (auto _ : state) {
        window->Cm1_Click(0);
        benchmark::DoNotOptimize(window->grid()->rowCount());
    }
    state.counters["dishes"] = static_cast<double>(window->tablet().dishCells.size());
}
BENCHMARK(BM_ChooseThePlanMenuUntilTheTabletIsFilled)->Unit(benchmark::kMillisecond);

void BM_DragADishAndRefill(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    prompt::ScopedScriptedPrompt prompts;
    auto window = OpenWindowOn(kitchen);
    window->repeatCheck()->setChecked(false);
    // A dish of the first day goes to the last day and back, its meal kept.
    const auto& first = window->tablet().dishCells.front();
    const std::int64_t row = first.first;
    const PlanCell origin = window->tablet().cellAt(first.second.first, first.second.second);
    const PlanCell away{0, 0, kitchen.planDaysByMeals.back(), 0};
    const PlanCell back{0, 0, origin.dayId, 0};
    bool there = false;
    for (auto _ : state) {
        const PlanCell moved{origin.cardId, origin.mealId, there ? away.dayId : origin.dayId, row};
        const auto holder =
            MoveDishToCell(*core::CurrentDatabase(), {kitchen.menuTypeByMeals, 2, false}, moved,
                           there ? back : away, false);
        core::globals().PlanRowId = holder.value_or(row);
        window->FillTablet(true, false);
        there = !there;
    }
}
BENCHMARK(BM_DragADishAndRefill)->Unit(benchmark::kMillisecond);

void BM_PickerKeystroke(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    prompt::ScopedScriptedPrompt prompts;
    core::Globals& g = core::globals();
    g.PlanMenuTypeId = kitchen.menuTypeByMeals;
    g.PlanEaterTypeId = kitchen.eaterTypes.front();
    frmSD1Map picker(core::OpenRequest(core::WindowMode::PlanMenu));
    const QStringList typed{QStringLiteral("к"), QStringLiteral("ка"), QStringLiteral("к"),
                            QString()};
    int i = 0;
    for (auto _ : state) {
        picker.searchBox()->setText(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(picker.found()->rowCount());
    }
    state.counters["cards"] = static_cast<double>(picker.found()->rowCount());
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
