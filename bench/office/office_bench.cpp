// A large print: 5,000 rows by 20 columns with a frame and a formula per row, written as
// .xlsx and read back.
#include "office/workbook.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 20;

office::Workbook makeBook() {
    office::Workbook book;
    office::Sheet& s = book.sheet(0);
    for (int r = 1; r <= kRows; ++r) {
        s.setValue(r, 1, QStringLiteral("Продукт %1").arg(r));
        for (int c = 2; c < kColumns; ++c)
            s.setValue(r, c, r * 0.5 + c);
        s.setFormulaLocal(r, kColumns, QStringLiteral("=R%1C2*R%1C3+сумм(R%1C4:R%1C19)").arg(r));
    }
    s.setFormulaLocal(kRows + 1, kColumns, QStringLiteral("=сумм(R1C20:R%1C20)").arg(kRows));
    s.setTableBorders(office::CellRange::of(1, 1, kRows, kColumns));
    return book;
}

void BM_BuildSheet(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(makeBook());
}

void BM_Save(benchmark::State& state) {
    QTemporaryDir dir;
    office::Workbook book = makeBook();
    for (auto _ : state)
        book.save(dir.filePath(QStringLiteral("большая.xlsx")));
}

void BM_Open(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("большая.xlsx"));
    makeBook().save(path);
    for (auto _ : state) {
        office::Workbook read = office::Workbook::open(path);
        benchmark::DoNotOptimize(read.sheet(0).number(kRows + 1, kColumns));
    }
}

void BM_InsertRowsNearTop(benchmark::State& state) {
    office::Workbook book = makeBook();
    for (auto _ : state)
        book.sheet(0).insertRows(10, 1);
}

BENCHMARK(BM_BuildSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRowsNearTop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
