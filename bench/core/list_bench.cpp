/*
 * Measures three costs of a list window on a 100,000-row journal table: refilling one model from a
 * query, building and filling a new model, and sorting the filled model through a sort proxy by a
 * number column. main builds the journal once in a new database inside a temporary folder before
 * any benchmark runs, so no benchmark times that setup. Each benchmark then fills the model
 * through Fill with the same query and the same column template from Columns.
 */
#include "core/dbhelpers.h"
#include "core/listmodel.h"
#include "core/listviewhelpers.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// A journal of 100,000 stock lines, eight columns each: texts, numbers and dates, as the
// longest lists of a kitchen of many years show them.
void BuildJournal(db::Database& database) {
    database.execute(QStringLiteral(
        "CREATE TABLE journal (id INTEGER PRIMARY KEY AUTOINCREMENT, pname VARCHAR(255), "
        "gname VARCHAR(255), quantity DOUBLE, cost DOUBLE, rdate DATETIME, docnum VARCHAR(20), "
        "note LONGTEXT)"));
    db::Transaction transaction(database);
    for (int i = 1; i <= kRows; ++i) {
        // The date cycles every 3,650 rows from the start of 2016: i = 1 gives 2016-01-02, and i =
        // 3650 gives 2016-01-01 again.
        const QDate day = QDate(2016, 1, 1).addDays(i % 3650);
        // Names repeat across 2,000 products and 40 groups. Quantity is (i % 977) / 10, so i =
        // 1000 gives 2.3. Every seventh row (i divisible by 7) gets a NULL note, so the fill also
        // meets empty values.
        database.execute(QStringLiteral("INSERT INTO journal (pname, gname, quantity, cost, rdate, "
                                        "docnum, note) VALUES (?,?,?,?,?,?,?)"),
                         {QStringLiteral("Продукт %1").arg(i % 2000),
                          QStringLiteral("Группа %1").arg(i % 40), (i % 977) / 10.0,
                          (i % 5003) / 100.0, db::Value::fromDate(day), QString::number(i % 900),
                          i % 7 == 0 ? db::Value() : db::Value("Поставка")});
    }
    transaction.commit();
}

// The static vector is built on the first call and then shared, so the reference stays valid for
// the whole run and every fill sees the same nine template entries.
const std::vector<core::TemplateColumn>& Columns() {
    static const std::vector<core::TemplateColumn> columns = {
        {},
        {QStringLiteral("Продукт"), QStringLiteral("pname")},
        {QStringLiteral("Группа"), QStringLiteral("gname")},
        {QStringLiteral("Количество"), QStringLiteral("quantity")},
        {QStringLiteral("Цена"), QStringLiteral("cost")},
        {QStringLiteral("Дата"), QStringLiteral("rdate")},
        {QStringLiteral("Номер"), QStringLiteral("docnum")},
        {QStringLiteral("Примечание"), QStringLiteral("note")},
        {QStringLiteral("Код"), QStringLiteral("id")},
    };
    return columns;
}

void Fill(core::ListModel& model) {
    core::FillListViewTemplate(&model, QString(), Columns(),
                               QStringLiteral("SELECT * FROM journal ORDER BY id"),
                               QStringLiteral("id"), {}, 0, QStringLiteral("id"));
}

// A list window refilled, as a change of section or a refresh does.
void RefillFromQuery(benchmark::State& state) {
    // The model is made once, outside the loop, so every iteration after the first refills a model
    // that still holds the previous 100,000 rows.
    core::ListModel model;
    // One default ListColumn is given for each template entry, so the model's column count matches
    // what Fill passes.
    model.setColumns(std::vector<core::ListColumn>(Columns().size()));
    for (auto _ : state) {
        Fill(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
    // This is read after the loop, so it reports the rows of the last fill.
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(RefillFromQuery)->Unit(benchmark::kMillisecond);

// A list filled for the first time, as a window opening does.
void FirstFillFromQuery(benchmark::State& state) {
    for (auto _ : state) {
        // The model is built and destroyed inside the loop, so its construction, its first fill
        // and its teardown are all timed.
        core::ListModel model;
        model.setColumns(std::vector<core::ListColumn>(Columns().size()));
        Fill(model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(FirstFillFromQuery)->Unit(benchmark::kMillisecond);

void SortByNumber(benchmark::State& state) {
    core::ListModel model;
    model.setColumns(std::vector<core::ListColumn>(Columns().size()));
    // The fill happens before the loop, so only the sorting is timed.
    Fill(model);
    core::ListSortProxy proxy;
    proxy.setSourceModel(&model);
    bool descending = false;
    for (auto _ : state) {
        // The sort keys for column 4 are prepared again on every iteration, inside the timing,
        // before the proxy sorts that column.
        model.prepareSortKeys(4, core::NumberColumn, 0);
        proxy.setSortKind(core::NumberColumn);
        // The -1 sort comes before the real sort on every iteration, and the direction alternates
        // between runs, so each timed sort has to reorder the rows rather than find them already
        // in place.
        proxy.sort(-1);
        proxy.sort(4, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        descending = !descending;
    }
}
BENCHMARK(SortByNumber)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // The database file lives in the temporary folder. CloseDatabase runs before the folder is
    // destroyed at the end of main.
    core::SetCurrentDatabase(
        db::Database::open(folder.filePath(QStringLiteral("bench.db")), db::OpenMode::CreateNew));
    // The journal is built before the benchmarks are initialised, so its 100,000 inserts are not
    // timed.
    BuildJournal(*core::CurrentDatabase());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
