// The spreadsheet import of stock remainders on the 10-year kitchen: a workbook of 10,000
// batch rows of the kitchen's own products, loaded into the import window within 3 s,
// checked within 2 s and imported within 2 s; and a workbook whose one batch stands on the
// sheet's last row, loaded, checked and imported within 1 s and 100 MB (run it alone under
// /usr/bin/time -v: --benchmark_filter=Sparse); and a hostile workbook of 100,000 rows that
// all name one shared string of 4 million characters, loaded, checked and imported under a
// cap of 5 s of processor time (past it the system ends the process).
#include "core/dbhelpers.h"
#include "exchange/frmimport.h"
#include "exchange/sheetimport.h"
#include "exchange/sheetrows.h"
#include "kitchen/kitchen.h"
#include "office/workbook.h"
#include "prompt/scriptedprompt.h"

#include "core/listview.h"
#include "handmade.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <sys/resource.h>

namespace {

constexpr int kRows = 10000;

db::Database& Db() {
    return *core::CurrentDatabase();
}

// The store that receives the remainders: the kitchen's first.
std::int64_t Store() {
    return Db().scalar(QStringLiteral("SELECT min(IDSS) FROM storages")).toInt64();
}

// A stock workbook as a storekeeper would bring it: a title, the header on row 3 and one
// batch per row of the kitchen's products in their units, with prices and dates.
const QString& StockWorkbook() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const auto products = Db().query(QStringLiteral(
            "SELECT p.pname AS pname, u.ename AS ename FROM products p JOIN ed_izmer u "
            "ON u.id = p.id_ed_izmer ORDER BY p.id"));
        if (products.size() == 0)
            std::abort();
        office::Workbook book;
        book.sheet(0).setName(QStringLiteral("Сводка"));
        office::Sheet& sheet = book.addSheet(exchange::StockSheetName());
        sheet.setValue(1, 1, QStringLiteral("Остатки продуктов на складе"));
        const QStringList header = {"№",          "Продукт",        "Ед.изм.",      "Количество",
                                    "Цена, руб.", "Реализовать до", "Дата поставки"};
        for (qsizetype c = 0; c < header.size(); ++c)
            sheet.setValue(3, static_cast<int>(c) + 1, header[c]);
        const QDate delivered(2026, 2, 1);
        for (int i = 0; i < kRows; ++i) {
            const db::Row& p = products.at(static_cast<std::size_t>(i) % products.size());
            const int row = 4 + i;
            sheet.setValue(row, 1, static_cast<double>(i + 1));
            sheet.setValue(row, 2, p.at(0).toString());
            sheet.setValue(row, 3, p.at(1).toString());
            sheet.setValue(row, 4, 1.0 + (i % 97) * 0.375);
            sheet.setValue(row, 5, 20.0 + (i % 311) * 1.255);
            sheet.setDate(row, 6, delivered.addDays(30 + i % 200));
            sheet.setDate(row, 7, delivered.addDays(-(i % 60)));
        }
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Остатки.xlsx"));
        book.save(file);
        return file;
    }();
    return path;
}

// The header on row 3 and one batch on the last row a sheet can have.
const QString& SparseWorkbook() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString product =
            Db().scalar(QStringLiteral("SELECT pname FROM products ORDER BY id")).toString();
        const QString unit =
            Db().scalar(QStringLiteral("SELECT u.ename AS ename FROM products p JOIN "
                                       "ed_izmer u ON u.id = p.id_ed_izmer ORDER BY p.id"))
                .toString();
        office::Workbook book;
        office::Sheet& sheet = book.sheet(0);
        sheet.setName(exchange::StockSheetName());
        const QStringList header = {"Продукт",    "Ед.изм.",        "Количество",
                                    "Цена, руб.", "Реализовать до", "Дата поставки"};
        for (qsizetype c = 0; c < header.size(); ++c)
            sheet.setValue(3, static_cast<int>(c) + 1, header[c]);
        constexpr int last = 1048576;
        sheet.setValue(last, 1, product);
        sheet.setValue(last, 2, unit);
        sheet.setValue(last, 3, 2.5);
        sheet.setValue(last, 4, 48.0);
        sheet.setDate(last, 5, QDate(2026, 6, 1));
        sheet.setDate(last, 6, QDate(2026, 2, 1));
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Редкая.xlsx"));
        book.save(file);
        return file;
    }();
    return path;
}

// The header, then 100,000 rows whose product, unit and date all name one shared string of
// 4 million characters: some 800 KB of file.
const QString& OneLongStringWorkbook() {
    static QTemporaryDir folder;
    static const QString path = [] {
        HandmadeBook book;
        book.sheetName = exchange::StockSheetName().toUtf8();
        const auto profile = exchange::BuildImportProfile(19, Db());
        book.sheet = "<sheetData><row r=\"1\">";
        for (const exchange::ImportColumn& column : profile->columns) {
            book.sharedStrings += "<si><t>" + column.ColumnCaption.toUtf8() + "</t></si>";
            book.sheet += "<c t=\"s\"><v>" +
                          QByteArray::number(book.sharedStrings.count("<si>") - 1) + "</v></c>";
        }
        const QByteArray index = QByteArray::number(book.sharedStrings.count("<si>"));
        book.sharedStrings += "<si><t>" + QByteArray(4'000'000, 'x') + "</t></si>";
        book.sheet += "</row>";
        const QByteArray cell = "<c t=\"s\"><v>" + index + "</v></c>";
        for (int r = 2; r <= 100'001; ++r)
            book.sheet += "<row>" + cell + cell + "<c/><c/>" + cell + "</row>";
        book.sheet += "</sheetData>";
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Одна строка.xlsx"));
        book.write(file);
        return file;
    }();
    return path;
}

// Caps the processor time of the process at what it used so far and seconds more, until
// the end of the scope.
class CpuCap {
public:
    explicit CpuCap(int seconds) {
        getrlimit(RLIMIT_CPU, &m_before);
        rusage used{};
        getrusage(RUSAGE_SELF, &used);
        rlimit cap = m_before;
        cap.rlim_cur =
            static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1 + seconds);
        if (cap.rlim_cur < m_before.rlim_cur)
            setrlimit(RLIMIT_CPU, &cap);
    }
    ~CpuCap() { setrlimit(RLIMIT_CPU, &m_before); }
    CpuCap(const CpuCap&) = delete;
    CpuCap& operator=(const CpuCap&) = delete;

private:
    rlimit m_before{};
};

std::vector<exchange::ImportRow> ReadRows(const exchange::ImportProfile& profile) {
    office::Workbook book = office::Workbook::open(StockWorkbook());
    const auto read = exchange::ReadImportRows(*exchange::ImportSheet(book, 19), profile);
    std::vector<exchange::ImportRow> rows;
    for (const QStringList& cells : read.rows)
        rows.push_back({cells, false, false});
    return rows;
}

// The whole load of the window: the file read, its rows found and shown in the list.
void BM_LoadStockWorkbook(benchmark::State& state) {
    benchkitchen::Open();
    exchange::SetWorkbookChooser([](const QString&, int) {
        return exchange::ChosenWorkbook{StockWorkbook(), 1};
    });
    prompt::ScopedScriptedPrompt prompts;
    for (auto _ : state) {
        exchange::frmImport window(exchange::ImportWindowRequest{19, Store(), QString()});
        if (!window.Form_Load())
            std::abort();
        state.counters["rows"] = window.list()->rowCount();
    }
    exchange::SetWorkbookChooser({});
}
BENCHMARK(BM_LoadStockWorkbook)->Unit(benchmark::kMillisecond);

void BM_CheckStockRows(benchmark::State& state) {
    benchkitchen::Open();
    const auto profile = exchange::BuildImportProfile(19, Db());
    const std::vector<exchange::ImportRow> rows = ReadRows(*profile);
    for (auto _ : state) {
        std::vector<exchange::ImportRow> checked = rows;
        const int kept = exchange::CheckImportRows(Db(), *profile, checked);
        if (kept != kRows)
            std::abort();
        state.counters["rows"] = kept;
    }
}
BENCHMARK(BM_CheckStockRows)->Unit(benchmark::kMillisecond);

// Each run writes the 10,000 batches in one transaction; they are taken out again between
// runs, outside the measured time.
void BM_ImportStockRows(benchmark::State& state) {
    benchkitchen::Open();
    const auto profile = exchange::BuildImportProfile(19, Db());
    const std::vector<exchange::ImportRow> rows = ReadRows(*profile);
    const std::int64_t store = Store();
    const std::int64_t last = Db().scalar(QStringLiteral("SELECT max(id) FROM storage")).toInt64();
    for (auto _ : state) {
        const auto outcome = exchange::ImportSheetRows(Db(), *profile, store, rows);
        if (outcome.added != kRows)
            std::abort();
        state.PauseTiming();
        Db().execute(QStringLiteral("DELETE FROM storage WHERE id > ?"),
                     {db::Value(static_cast<long long>(last))});
        state.ResumeTiming();
        state.counters["rows"] = outcome.added;
    }
}
BENCHMARK(BM_ImportStockRows)->Unit(benchmark::kMillisecond);

// The whole import of the sparse workbook through the window: load, check and import.
void BM_ImportSparseWorkbook(benchmark::State& state) {
    benchkitchen::Open();
    exchange::SetWorkbookChooser([](const QString&, int) {
        return exchange::ChosenWorkbook{SparseWorkbook(), 1};
    });
    prompt::ScopedScriptedPrompt prompts;
    const std::int64_t last = Db().scalar(QStringLiteral("SELECT max(id) FROM storage")).toInt64();
    for (auto _ : state) {
        exchange::frmImport window(exchange::ImportWindowRequest{19, Store(), QString()});
        if (!window.Form_Load())
            std::abort();
        window.CheckIt_Click();
        window.OKButton_Click();
        state.PauseTiming();
        const std::int64_t added =
            Db().scalar(QStringLiteral("SELECT count(*) FROM storage WHERE id > ?"),
                        {db::Value(static_cast<long long>(last))})
                .toInt64();
        if (added != 1)
            std::abort();
        Db().execute(QStringLiteral("DELETE FROM storage WHERE id > ?"),
                     {db::Value(static_cast<long long>(last))});
        state.ResumeTiming();
    }
    exchange::SetWorkbookChooser({});
}
BENCHMARK(BM_ImportSparseWorkbook)->Unit(benchmark::kMillisecond);

// The hostile workbook through the window: every row is read, checked and refused (no
// product has that name), each within the cap.
void BM_ImportOneLongStringOnEveryRow(benchmark::State& state) {
    benchkitchen::Open();
    const QString workbook = OneLongStringWorkbook();
    exchange::SetWorkbookChooser([workbook](const QString&, int) {
        return exchange::ChosenWorkbook{workbook, 1};
    });
    prompt::ScopedScriptedPrompt prompts;
    for (auto _ : state) {
        const CpuCap cap(5);
        exchange::frmImport window(exchange::ImportWindowRequest{19, Store(), QString()});
        if (!window.Form_Load() || window.list()->rowCount() != 100'000)
            std::abort();
        window.CheckIt_Click();
        if (window.list()->rowCount() != 0)
            std::abort();
        window.OKButton_Click();
    }
    exchange::SetWorkbookChooser({});
}
BENCHMARK(BM_ImportOneLongStringOnEveryRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
