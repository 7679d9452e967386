// The Like operator on a long row against a find text full of runs, the same through SQL over
// a table, one statement text run many times, and stored dates formatted through SQL.
#include "db/database.h"
#include "db/transaction.h"
#include "vb/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 1,000-character row that almost fits a 20-run pattern: the worst case for matching.
const QString& longRow() {
    static const QString row = QString(999, QChar(0x0430)) + QChar(0x044F); // "а…аЯ"
    return row;
}

QString manyRuns(QChar run, QChar last) {
    QString pattern;
    for (int i = 0; i < 19; ++i)
        pattern += run + QString(QChar(0x0430));
    return pattern + run + last; // "*а*а…*б": 20 runs, no match
}

void BM_LikeTwentyRunsOverLongRow(benchmark::State& state) {
    const QString pattern = manyRuns(QLatin1Char('*'), QChar(0x0431));
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Like(longRow(), pattern, Qt::CaseInsensitive));
}
BENCHMARK(BM_LikeTwentyRunsOverLongRow)->Unit(benchmark::kMicrosecond);

class Table {
public:
    Table() {
        database = db::Database::open(QDir(dir.path()).filePath(QStringLiteral("b.db")),
                                      db::OpenMode::CreateNew);
        database->execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name "
                                         "VARCHAR(255) COLLATE NOCASE, qty DOUBLE)"));
    }
    QTemporaryDir dir;
    std::unique_ptr<db::Database> database;
};

void BM_SqlLikeOverThousandLongRows(benchmark::State& state) {
    Table t;
    {
        db::Transaction tr(*t.database);
        for (int i = 0; i < 1000; ++i)
            t.database->execute(QStringLiteral("INSERT INTO t (name) VALUES (?)"),
                                {db::Value(longRow())});
        tr.commit();
    }
    const QString pattern = manyRuns(QLatin1Char('%'), QChar(0x0431));
    for (auto _ : state)
        benchmark::DoNotOptimize(t.database->scalar(
            QStringLiteral("SELECT count(*) FROM t WHERE name LIKE ?"), {db::Value(pattern)}));
}
BENCHMARK(BM_SqlLikeOverThousandLongRows)->Unit(benchmark::kMillisecond);

// One insert text with a decimal comma, 10,000 times in one transaction.
void BM_RepeatedInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Table t;
        state.ResumeTiming();
        db::Transaction tr(*t.database);
        for (int i = 0; i < 10000; ++i)
            t.database->execute(QStringLiteral("INSERT INTO t (name, qty) VALUES (?, ?)"),
                                {db::Value(QStringLiteral("Морковь")), db::Value("1,5")});
        tr.commit();
    }
}
BENCHMARK(BM_RepeatedInsert)->Unit(benchmark::kMillisecond);

// Stored dates and times formatted through SQL, as the stock remainders' batches show them:
// 10,000 rows of dates with and without a time.
void BM_SqlFormatOfTenThousandDates(benchmark::State& state) {
    Table t;
    {
        db::Transaction tr(*t.database);
        const QDateTime start(QDate(2016, 1, 1), QTime(7, 30));
        for (int i = 0; i < 10000; ++i) {
            const QDateTime at = start.addSecs(static_cast<qint64>(i) * 31 * 3600);
            t.database->execute(
                QStringLiteral("INSERT INTO t (name) VALUES (?)"),
                {db::Value(i % 2 == 0 ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                      : at.date().toString(Qt::ISODate))});
        }
        tr.commit();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(t.database->scalar(
            QStringLiteral("SELECT count(DISTINCT format(name,'dd.mm.yyyy')) FROM t")));
}
BENCHMARK(BM_SqlFormatOfTenThousandDates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
