// The print by form 299 on the 10-year kitchen, against its target: a requirement of 60
// products in 30 children's dish columns filled (and saved) within 500 ms.
#include "menureq/print/form299.h"

#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "kitchen/kitchen.h"
#include "settings/datafolder.h"
#include "templatecatalog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

namespace {

// A posted requirement of the kitchen's last day menu with 30 dish columns (15 plain dishes
// for two children's types at one meal) of 60 products each.
menureq::print::Form299Inputs requirementOf60By30(const benchkitchen::Kitchen& kitchen) {
    // The inputs are built once per process and shared by both benchmarks, so the requirement's
    // rows are inserted only on the first call; later calls return this cached copy whatever
    // kitchen they are given.
    static std::optional<menureq::print::Form299Inputs> made;
    if (made)
        return *made;
    db::Database& db = *core::CurrentDatabase();
    // Only the date and the link come from the kitchen's last day menu; its own points are not
    // copied, just its types of eaters read.
    const std::int64_t dayMenu = kitchen.dayMenus.back();
    std::vector<std::int64_t> children;
    // At most two types of eaters whose pes is 0 and whose quantity on this day menu is positive,
    // lowest ids first.
    for (const db::Row& r :
         db.query(QStringLiteral("SELECT DISTINCT q.id_type_eating FROM quantity_eating AS q "
                                 "JOIN day_menu_point AS d ON d.id=q.id_day_menu_point "
                                 "JOIN type_eating AS t ON t.id=q.id_type_eating "
                                 "WHERE d.id_day_menu=? AND t.pes=0 AND q.quantity>0 "
                                 "ORDER BY 1 LIMIT 2"),
                  {db::Value(dayMenu)}))
        children.push_back(r.at(0).toInt64());
    const auto products = db.query(QStringLiteral("SELECT id FROM products ORDER BY id LIMIT 60"));
    // Every line uses this one meal, the lowest id in eating.
    const std::int64_t meal = db.scalar(QStringLiteral("SELECT min(id) FROM eating")).toInt64();
    // Without two types, 60 products and 15 plain cards the 15 × 2 × 60 shape cannot be built, so
    // the run stops here rather than timing a smaller print.
    if (children.size() < 2 || products.size() < 60 || kitchen.plainCards.size() < 15)
        std::abort();
    // All 1800 lines (15 dishes × 2 types × 60 products) go in one transaction, committed before
    // any print reads them.
    db::Transaction transaction(db);
    const std::int64_t requirement = db.insert(
        QStringLiteral("MENUTR"), {{QStringLiteral("status"), -1},
                                   {QStringLiteral("date"), db::Value::fromDate(kitchen.today)}});
    db.insert(QStringLiteral("MENUTM"), {{QStringLiteral("IDM"), db::Value(requirement)},
                                         {QStringLiteral("ID_day_menu"), db::Value(dayMenu)}});
    // Each plain card paired with each of the two types gives one of the 30 dish columns; every
    // line carries the same quantities, so the print's cost follows the shape alone.
    for (int dish = 0; dish < 15; ++dish)
        for (const std::int64_t type : children)
            for (const db::Row& p : products)
                db.insert(QStringLiteral("MENUTR_POINT"),
                          {{QStringLiteral("id_product"), p.at(0)},
                           {QStringLiteral("id_type_eating"), db::Value(type)},
                           {QStringLiteral("id_eating"), db::Value(meal)},
                           {QStringLiteral("id_card"), db::Value(kitchen.plainCards[dish])},
                           {QStringLiteral("kol"), 12.5},
                           {QStringLiteral("kolN"), 10.0},
                           {QStringLiteral("kolv"), 0.3},
                           {QStringLiteral("kolNv"), 0.25},
                           {QStringLiteral("output"), 200},
                           {QStringLiteral("IDM"), db::Value(requirement)}});
    transaction.commit();
    menureq::print::Form299Inputs in;
    in.dayMenuId = dayMenu;
    in.requirementId = requirement;
    in.menuTypeKind = 2;
    in.brutto = true;
    // The day is read back from the day menu itself, while the header above is dated
    // kitchen.today.
    in.day =
        db.scalar(QStringLiteral("SELECT ddate FROM day_menu WHERE id=?"), {db::Value(dayMenu)})
            .toDate();
    // The cache is filled only after the commit, so an abort above leaves nothing cached.
    made = in;
    return in;
}

// The template is written only when it is absent from the data folder, so a file already there is
// used as it stands.
QString templatePath() {
    const QString folder = settings::dataPath(QStringLiteral("Шаблоны"));
    const QString name = QStringLiteral("Меню-требование№299.xlsx");
    if (!QFileInfo::exists(QDir(folder).filePath(name)))
        templates::WriteTemplate(folder, name);
    return QDir(folder).filePath(name);
}

void BM_Form299Of60ProductsBy30Columns(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const auto in = requirementOf60By30(kitchen);
    const QString path = templatePath();
    // Each iteration opens the template afresh, so filling never starts from an earlier
    // iteration's cells; the open is part of the timed work.
    for (auto _ : state) {
        office::Workbook book = office::Workbook::open(path);
        menureq::print::FillForm299(*core::CurrentDatabase(), in, book);
        // Reading the sheet count keeps the filled workbook in use, so the fill cannot be
        // optimised away.
        benchmark::DoNotOptimize(book.sheetCount());
    }
}
BENCHMARK(BM_Form299Of60ProductsBy30Columns)->Unit(benchmark::kMillisecond);

void BM_Form299Of60ProductsBy30ColumnsSaved(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const auto in = requirementOf60By30(kitchen);
    const QString path = templatePath();
    const QString saved = settings::dataPath(QStringLiteral("form299.xlsx"));
    // As above, plus saving the filled workbook to the same path in the data folder on every
    // iteration.
    for (auto _ : state) {
        office::Workbook book = office::Workbook::open(path);
        menureq::print::FillForm299(*core::CurrentDatabase(), in, book);
        book.save(saved);
    }
}
BENCHMARK(BM_Form299Of60ProductsBy30ColumnsSaved)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The database is closed only after every benchmark has run.
    core::CloseDatabase();
    return 0;
}
