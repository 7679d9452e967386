// The prints on the 10-year kitchen, against their targets, each from its query to the saved
// workbook: the products of every group (2,000 products, the card vitamins) within 3 s; a year
// of the receipts journal within 2 s; the goods-movement journal of 50 products over a year
// within 2 s.
#include "core/dbhelpers.h"
#include "core/globals.h"
#include "core/windowmodes.h"
#include "kitchen/kitchen.h"
#include "office/documentopener.h"
#include "office/workbook.h"
#include "prompt/scriptedprompt.h"
#include "reports/kitchenprints.h"
#include "reports/referenceprint.h"
#include "settings/appsettings.h"
#include "settings/datafolder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

db::Database& Db() {
    return *core::CurrentDatabase();
}

// Prints go to a folder of their own; nothing is shown and questions take their defaults.
struct PrintFolder {
    PrintFolder() {
        settings::setDataFolder(dir.path());
        settings::useSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
        QDir().mkpath(settings::dataPath(QStringLiteral("Документы")));
        office::setDocumentOpener([](const QString&) { return true; });
        core::globals().Modes = core::BuildWindowModeTables(core::DefaultDishVolumeCaption());
    }
    QTemporaryDir dir;
    prompt::ScopedScriptedPrompt prompts;
};

void BM_ProductsOfEveryGroup(benchmark::State& state) {
    benchkitchen::Open();
    PrintFolder folder;
    reports::ReferencePrintInput in;
    in.mode = 12;
    for (auto _ : state) {
        office::Workbook book;
        reports::WriteProducts(book.activeSheet(), true, in);
        book.save(folder.dir.filePath(QStringLiteral("products.xlsx")));
        state.counters["rows"] = book.activeSheet().rowCount();
    }
}
BENCHMARK(BM_ProductsOfEveryGroup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_YearOfReceipts(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    PrintFolder folder;
    reports::ReferencePrintInput in;
    in.mode = 24;
    in.periodStart = kitchen.today.addYears(-1).addDays(1);
    in.periodEnd = kitchen.today;
    in.master.captions = QStringList{QString(),
                                     QStringLiteral("Статус"),
                                     QStringLiteral("Дата и время"),
                                     QStringLiteral("Номер"),
                                     QStringLiteral("Сумма"),
                                     QStringLiteral("Поставщик"),
                                     QStringLiteral("№ накладной"),
                                     QStringLiteral("Комментарий"),
                                     QStringLiteral("id")};
    Db().forEachRow(QStringLiteral("SELECT id, rdate, ifnull([№docum], '') FROM receipt WHERE "
                                   "rdate >= ? ORDER BY rdate"),
                    {db::Value::fromDate(in.periodStart)}, [&in](const db::Row& row) {
                        in.master.rows.push_back(
                            {QString(), QStringLiteral("Проведен"), row.at(1).toString(),
                             row.at(2).toString(), QStringLiteral("12345,67"),
                             QStringLiteral("ООО \"Поставщик\""), QStringLiteral("0042"), QString(),
                             row.at(0).toString()});
                    });
    for (auto _ : state) {
        office::Workbook book;
        reports::WriteListRows(book.activeSheet(), in, in.master, 0, true);
        book.save(folder.dir.filePath(QStringLiteral("receipts.xlsx")));
    }
    state.counters["rows"] = static_cast<double>(in.master.rows.size());
}
BENCHMARK(BM_YearOfReceipts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GoodsMovementOf50Products(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    PrintFolder folder;
    const std::int64_t storage =
        Db().scalar(QStringLiteral("SELECT IDSS FROM storage GROUP BY IDSS ORDER BY count(*) "
                                   "DESC LIMIT 1"))
            .toInt64();
    std::vector<reports::ProductUnit> products;
    Db().forEachRow(QStringLiteral("SELECT id_product, id_ed_izmer FROM storage WHERE IDSS = ? "
                                   "GROUP BY id_product, id_ed_izmer ORDER BY count(*) DESC "
                                   "LIMIT 50"),
                    {db::Value(static_cast<long long>(storage))}, [&](const db::Row& row) {
                        products.push_back({row.at(0).toInt64(), row.at(1).toInt64()});
                    });
    for (auto _ : state)
        reports::PrintGoodsMovementJournal(storage, products, kitchen.today.addYears(-1),
                                           kitchen.today);
    state.counters["products"] = static_cast<double>(products.size());
}
BENCHMARK(BM_GoodsMovementOf50Products)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
