// Each menu-requirement print of a generated requirement, with the save, within 2 s: a day
// menu of 40 dishes for 6 types of eaters whose posted requirement draws 150 products, the
// table's header repeated on every page.
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "menureq/print/cook.h"
#include "menureq/print/okud.h"
#include "menureq/print/otherprints.h"
#include "menureq/print/products.h"
#include "office/documentopener.h"
#include "prompt/scriptedprompt.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"
#include "templatecatalog.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace menureq;

db::Database& Db() {
    return *core::CurrentDatabase();
}

// A day menu of 40 dishes at four meals for the kitchen's six types, and its posted
// requirement: every dish draws products of its own, 150 products in all.
RequirementPrintArgs MakeRequirement() {
    static RequirementPrintArgs args = [] {
        benchkitchen::KitchenSize size;
        size.products = 400;
        size.cards = 300;
        size.nestingCards = 50;
        size.batches = 2000;
        size.expenseLines = 2000;
        size.years = 1;
        const auto& kitchen = benchkitchen::Open(size);
        db::Transaction transaction(Db());
        const auto menuType = Db().insert(
            QStringLiteral("type_menu"),
            {{QStringLiteral("tname"), QStringLiteral("Проверка")}, {QStringLiteral("status"), 2}});
        const auto day = Db().insert(
            QStringLiteral("day_menu"),
            {{QStringLiteral("ddate"), db::Value::fromDate(kitchen.today)},
             {QStringLiteral("nom"), QStringLiteral("40")},
             {QStringLiteral("id_type_menu"), db::Value(static_cast<long long>(menuType))}});
        const auto requirement =
            Db().insert(QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1}});
        Db().insert(QStringLiteral("MENUTM"),
                    {{QStringLiteral("IDM"), db::Value(static_cast<long long>(requirement))},
                     {QStringLiteral("ID_day_menu"), db::Value(static_cast<long long>(day))}});
        std::vector<std::int64_t> meals;
        for (const char* name : {"Завтрак", "Обед", "Полдник", "Ужин"})
            meals.push_back(Db().insert(QStringLiteral("eating"),
                                        {{QStringLiteral("ename"), QString::fromUtf8(name)}}));
        std::vector<std::int64_t> products;
        for (const db::Row& r :
             Db().query(QStringLiteral("SELECT id FROM products WHERE id_ed_izmer IN "
                                       "(SELECT id FROM ed_izmer) ORDER BY id LIMIT 150")))
            products.push_back(r.at(0).toInt64());
        const auto id = [](std::int64_t v) { return db::Value(static_cast<long long>(v)); };
        for (int d = 0; d < 40; ++d) {
            const std::int64_t cardId = kitchen.plainCards.at(d);
            const std::int64_t mealId = meals[d / 10];
            const auto point = Db().insert(QStringLiteral("day_menu_point"),
                                           {{QStringLiteral("id_day_menu"), id(day)},
                                            {QStringLiteral("id_card_recipe"), id(cardId)},
                                            {QStringLiteral("id_eating"), id(mealId)}});
            for (std::int64_t type : kitchen.eaterTypes) {
                Db().insert(QStringLiteral("quantity_eating"),
                            {{QStringLiteral("id_day_menu_point"), id(point)},
                             {QStringLiteral("id_type_eating"), id(type)},
                             {QStringLiteral("quantity"), 25}});
                for (int p = 0; p < 8; ++p)
                    Db().insert(QStringLiteral("MENUTR_POINT"),
                                {{QStringLiteral("IDM"), id(requirement)},
                                 {QStringLiteral("id_product"), id(products[(d * 4 + p) % 150])},
                                 {QStringLiteral("id_card"), id(cardId)},
                                 {QStringLiteral("id_eating"), id(mealId)},
                                 {QStringLiteral("id_type_eating"), id(type)},
                                 {QStringLiteral("output"), 200},
                                 {QStringLiteral("kol"), 20.0 + p},
                                 {QStringLiteral("kolN"), 15.0 + p},
                                 {QStringLiteral("kolv"), 0.5 + p / 10.0},
                                 {QStringLiteral("kolNv"), 0.4 + p / 10.0}});
            }
        }
        transaction.commit();
        QDir(settings::dataFolder()).mkpath(QStringLiteral("Документы"));
        templates::WriteTemplates(settings::dataPath(QStringLiteral("Шаблоны")));
        settings::SaveSetting(settings::SectionUser, QStringLiteral("Dub"), QStringLiteral("1"));
        office::setDocumentOpener([](const QString&) { return true; });
        SetPrintSettingsDialog([] { return true; });
        RequirementPrintArgs a;
        a.dayMenuId = day;
        a.requirementId = requirement;
        a.menuTypeGrouping = 2;
        a.brutto = true;
        a.quiet = true;
        return a;
    }();
    return args;
}

void Print(benchmark::State& state, RequirementPrintResult (*print)(const RequirementPrintArgs&)) {
    const RequirementPrintArgs args = MakeRequirement();
    prompt::ScopedScriptedPrompt quiet;
    for (auto _ : state) {
        const RequirementPrintResult result = print(args);
        if (result.outcome != PrintOutcome::Saved) {
            state.SkipWithError("the print was not saved");
            break;
        }
        QFile::remove(result.path); // the next one saves under the same name
    }
}

void BM_Products(benchmark::State& state) {
    Print(state, PrintRequirementProducts);
}
BENCHMARK(BM_Products)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Cook(benchmark::State& state) {
    Print(state, PrintRequirementCook);
}
BENCHMARK(BM_Cook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Okud(benchmark::State& state) {
    Print(state, PrintRequirementOkud);
}
BENCHMARK(BM_Okud)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Issue(benchmark::State& state) {
    Print(state, PrintRequirementIssue);
}
BENCHMARK(BM_Issue)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Form3Opit(benchmark::State& state) {
    Print(state, PrintDayMenuForm3Opit);
}
BENCHMARK(BM_Form3Opit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParentsMenu(benchmark::State& state) {
    Print(state, PrintParentsMenu);
}
BENCHMARK(BM_ParentsMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
