// The stock documents on the 10-year kitchen, against their targets: every batch's balance at
// a date through the balance routine within twice the bare statement, timed interleaved with it;
// a 60-line receipt opened (header, lines, total) within 100 ms, saved and approved within
// 50 ms, copied with its lines within 100 ms; the expired-stock test within 300 ms.
#include "core/dbhelpers.h"
#include "db/transaction.h"
#include "editors/editorfields.h"
#include "kitchen/interleaved.h"
#include "kitchen/kitchen.h"
#include "prompt/scriptedprompt.h"
#include "stock/batchbalances.h"
#include "stock/documentapproval.h"
#include "stock/documentlines.h"
#include "stock/documentopen.h"
#include "stock/expiredstock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

db::Database& Db() {
    return *core::CurrentDatabase();
}

// A receipt of 60 batches of different products, made once.
std::int64_t SixtyLineReceipt(const QDate& day) {
    static std::int64_t receipt = 0;
    if (receipt != 0)
        return receipt;
    db::Transaction transaction(Db());
    receipt =
        Db().insert(QStringLiteral("receipt"), {{QStringLiteral("№docum"), QStringLiteral("Б-60")},
                                                {QStringLiteral("rdate"), db::Value::fromDate(day)},
                                                {QStringLiteral("status"), 0}});
    Db().execute(QStringLiteral("INSERT INTO storage (id_product, id_receipt, IDSS, id_ed_izmer, "
                                "quantity, cost) SELECT p.id, ?, (SELECT min(IDSS) FROM storages), "
                                "p.id_ed_izmer, 10, 25.5 FROM products AS p ORDER BY p.id "
                                "LIMIT 60"),
                 {db::Value(receipt)});
    transaction.commit();
    return receipt;
}

editors::FieldTable ReceiptFields(const QString& number, const QDate& day) {
    editors::FieldTable fields;
    fields.text(0, number);
    fields.moment(1, QDateTime(day, QTime(9, 0)));
    fields.moment(2, QDateTime(day, QTime(9, 0)));
    return fields;
}

// Every batch's balance at a date through the routine, against the same balances written
// out by hand, with nothing of the routine's options.
void BM_BalancesAgainstTheBareStatement(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const QString sql = QStringLiteral(
        "SELECT s.id, s.quantity - max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN "
        "expence_docum AS d ON d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 "
        "AND d.ddate<?1),0),0) - max(ifnull((SELECT sum(p.quantity) FROM spisanie_point AS p "
        "JOIN spisanie AS w ON w.id=p.id_spisanie WHERE p.id_storage=s.id AND w.status=-1 AND "
        "w.wdate<?1),0),0) FROM storage AS s LEFT JOIN receipt AS r ON r.id=s.id_receipt WHERE "
        "iif(s.status=-1,s.status,r.status)=-1 AND iif(s.status=-1,ifnull(nullif(s.rddate,''),"
        "'1990-01-01'),r.rdate)<?1 AND EXISTS (SELECT 1 FROM storages AS ss WHERE "
        "ss.IDSS=s.IDSS) ORDER BY s.id");
    benchkitchen::TimeAgainstBare(
        state,
        [&] {
            const auto rows = stock::CountedBatchRemainders(Db(), stock::AnyStorage, kitchen.today);
            state.counters["batches"] = static_cast<double>(rows.size());
        },
        [&] {
            int rows = 0;
            Db().forEachRow(sql, {db::Value::fromDate(kitchen.today.addDays(1))},
                            [&rows](const db::Row&) { ++rows; });
            benchmark::DoNotOptimize(rows);
        });
}
BENCHMARK(BM_BalancesAgainstTheBareStatement)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    const auto columns = stock::LineColumns(24, stock::MainCurrency(Db()));
    for (auto _ : state) {
        const auto header = stock::ReadHeaderRow(Db(), 24, receipt);
        stock::LinesRequest request;
        request.kind = 24;
        request.documentId = receipt;
        const auto rows = stock::DocumentLines(Db(), request, columns);
        stock::StoreDocumentTotal(Db(), 24, receipt, stock::ListedTotal(rows, 24), 3);
        if (!header || rows.size() != 60)
            state.SkipWithError("the receipt was not read whole");
    }
}
BENCHMARK(BM_OpenASixtyLineReceipt)->Unit(benchmark::kMillisecond);

void BM_SaveAndApproveASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    prompt::ScopedScriptedPrompt answers;
    stock::ApprovalHooks hooks;
    int day = 0;
    for (auto _ : state) {
        stock::DocumentSession session(24);
        session.documentId = receipt;
        session.modifiedFlag = -1;
        // A changed date moves the batches' dates too.
        editors::FieldTable fields =
            ReceiptFields(QStringLiteral("Б-60"), kitchen.today.addDays(-(++day % 2)));
        answers->clear();
        answers->queueAnswer(prompt::Answer::Yes);
        if (stock::RunOkCommand(session, fields, Db(), hooks) != stock::ApprovalOutcome::Closed)
            state.SkipWithError("the receipt was not approved");
    }
}
BENCHMARK(BM_SaveAndApproveASixtyLineReceipt)->Unit(benchmark::kMillisecond);

void BM_CopyASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    prompt::ScopedScriptedPrompt answers;
    for (auto _ : state) {
        stock::DocumentSession session(24);
        session.modifiedFlag = -1;
        session.copyFlag = -1;
        session.documentId = session.copySourceId = receipt;
        editors::FieldTable fields = ReceiptFields(QStringLiteral("Б-60"), kitchen.today);
        answers->clear();
        answers->queueAnswer(prompt::Answer::Yes);
        stock::WriteCopyAtOpening(session, fields, Db());
        if (session.documentId == receipt)
            state.SkipWithError("the copy was not written");
    }
}
BENCHMARK(BM_CopyASixtyLineReceipt)->Unit(benchmark::kMillisecond)->Iterations(20);

// The test CalcStockBalances makes before it asks: what has expired, and the lines a
// write-off of it takes.
void BM_ExpiredStockTest(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    for (auto _ : state) {
        const auto lines = stock::ExpiredStockToWriteOff(Db(), kitchen.today, 3);
        state.counters["lines"] = static_cast<double>(lines.size());
    }
}
BENCHMARK(BM_ExpiredStockTest)->Unit(benchmark::kMillisecond);

// The same read as two statements, the total and then the lines, as the editor's write-off
// reads it.
void BM_ExpiredTotalThenLines(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    for (auto _ : state) {
        const auto total = stock::ExpiredTotal(Db(), kitchen.today);
        const auto lines = stock::ExpiredWriteOffLines(Db(), kitchen.today);
        benchmark::DoNotOptimize(total);
        state.counters["lines"] = static_cast<double>(lines.size());
    }
}
BENCHMARK(BM_ExpiredTotalThenLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
