// The stock documents on the 10-year kitchen, against their targets: every batch's balance at
// a date through the balance routine within twice the bare statement, timed interleaved with it;
// a 60-line receipt opened (header, lines, total) within 100 ms, saved and approved within
// 50 ms, copied with its lines within 100 ms; the expired-stock test within 300 ms. Each is
// timed interleaved with the bare statements doing the same work.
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
    const QString sql =
        QStringLiteral("WITH ") + benchkitchen::BareBalanceCte(benchkitchen::InAStorage()) +
        QStringLiteral(
            " SELECT b.id AS id, b.ostatok AS ostatok FROM bare_balance AS b ORDER BY b.id");
    const db::Params params = {db::Value::fromDate(kitchen.today.addDays(1)), db::Value(0)};
    const auto work = [&] {
        return static_cast<long long>(
            stock::CountedBatchRemainders(Db(), stock::AnyStorage, kitchen.today).size());
    };
    state.counters["batches"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return benchkitchen::RowCount(Db(), sql, params); }));
}
BENCHMARK(BM_BalancesAgainstTheBareStatement)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against the header, the lines with their names, units and sums, and the stored total, read
// and written by hand.
void BM_OpenASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    const auto columns = stock::LineColumns(24, stock::MainCurrency(Db()));
    const QString linesSql = QStringLiteral(
        "SELECT p.pname AS pname, s.quantity AS quantity, e.ename AS ename, s.cost AS cost, "
        "s.tempHr AS temphr, s.date_realization AS sell_by, s.date_izg AS made, s.izg AS maker, "
        "s.nom_sert AS cert, s.cost*s.quantity AS amount, s.sum_NDS AS vat, st.name AS storage, "
        "s.id AS id FROM storage AS s LEFT JOIN storages AS st ON st.IDSS=s.IDSS LEFT JOIN "
        "ed_izmer AS e ON e.id=s.id_ed_izmer JOIN products AS p ON p.id=s.id_product WHERE "
        "s.id_receipt=? ORDER BY p.pname, s.id");
    const db::Params key = {db::Value(receipt)};
    const auto bare = [&] {
        benchmark::DoNotOptimize(
            Db().queryFirst(QStringLiteral("SELECT * FROM receipt WHERE id=?"), key));
        const long long lines = benchkitchen::RowCount(Db(), linesSql, key);
        Db().execute(
            QStringLiteral("UPDATE receipt SET sum=(SELECT round(sum(s.cost*s.quantity),3) "
                           "FROM storage AS s WHERE s.id_receipt=?1) WHERE id=?1"),
            key);
        return lines;
    };
    if (!benchkitchen::SameRowCount(state, 60, bare()))
        return;
    benchkitchen::TimeAgainstBare(
        state,
        [&] {
            const auto header = stock::ReadHeaderRow(Db(), 24, receipt);
            stock::LinesRequest request;
            request.kind = 24;
            request.documentId = receipt;
            const auto rows = stock::DocumentLines(Db(), request, columns);
            stock::StoreDocumentTotal(Db(), 24, receipt, stock::ListedTotal(rows, 24), 3);
            if (!header || rows.size() != 60)
                state.SkipWithError("the receipt was not read whole");
        },
        bare);
}
BENCHMARK(BM_OpenASixtyLineReceipt)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against the header, the batches' dates and the approval written by hand in one transaction;
// the bare writes keep the stored date, so that every work still moves the batches.
void BM_SaveAndApproveASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    prompt::ScopedScriptedPrompt answers;
    stock::ApprovalHooks hooks;
    int day = 0;
    const auto bare = [&] {
        const db::Value stored = db::Value::fromDate(kitchen.today.addDays(-(day % 2)));
        db::Transaction transaction(Db());
        const int lines = Db().execute(
            QStringLiteral("UPDATE storage SET rddate=?, rdtime='09:00:00' WHERE id_receipt=?"),
            {stored, db::Value(receipt)});
        Db().execute(QStringLiteral("UPDATE receipt SET [№docum]=?, rdate=?, rtime='09:00:00', "
                                    "status=-1 WHERE id=?"),
                     {QStringLiteral("Б-60"), stored, db::Value(receipt)});
        transaction.commit();
        return lines;
    };
    const auto work = [&] {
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
    };
    work();
    if (!benchkitchen::SameRowCount(state, 60, bare()))
        return;
    benchkitchen::TimeAgainstBare(state, work, bare);
}
BENCHMARK(BM_SaveAndApproveASixtyLineReceipt)->UseManualTime()->Unit(benchmark::kMillisecond);

// Against a new header and the copied lines written by hand, committed as the copy is.
void BM_CopyASixtyLineReceipt(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const std::int64_t receipt = SixtyLineReceipt(kitchen.today);
    prompt::ScopedScriptedPrompt answers;
    const auto bare = [&] {
        db::Transaction transaction(Db());
        Db().execute(QStringLiteral("INSERT INTO receipt ([№docum], rdate, status) VALUES (?,?,0)"),
                     {QStringLiteral("Б-60"), db::Value::fromDate(kitchen.today)});
        const int lines = Db().execute(
            QStringLiteral("INSERT INTO storage (id_receipt, id_product, quantity, id_ed_izmer, "
                           "cost, date_realization, status, IDSS) SELECT ?, id_product, quantity, "
                           "id_ed_izmer, cost, date_realization, status, IDSS FROM storage WHERE "
                           "id_receipt=? ORDER BY id"),
            {db::Value(Db().lastInsertId()), db::Value(receipt)});
        transaction.commit();
        return lines;
    };
    const auto work = [&] {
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
        return session.documentId;
    };
    const std::int64_t copy = work();
    const long long copied =
        Db().scalar(QStringLiteral("SELECT count(*) FROM storage WHERE id_receipt=?"),
                    {db::Value(copy)})
            .toInt64();
    if (!benchkitchen::SameRowCount(state, copied, bare()))
        return;
    benchkitchen::TimeAgainstBare(state, work, bare);
}
BENCHMARK(BM_CopyASixtyLineReceipt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The expired stock written out by hand: the balances of the batches due by the day, their
// total of those past it and the lines of those in a storage, by product name.
long long BareExpiredStock(const QDate& day) {
    const db::Params params = {db::Value::fromDate(day.addDays(1)), db::Value(0),
                               db::Value::fromDate(day)};
    const QString due = QStringLiteral("WITH ") +
                        benchkitchen::BareBalanceCte(QStringLiteral(
                            " AND ifnull(s.date_realization,'')<>'' AND s.date_realization<=?3"));
    benchmark::DoNotOptimize(
        Db().scalar(due + QStringLiteral(" SELECT sum(b.ostatok) AS total FROM bare_balance AS b "
                                         "JOIN storage AS s ON s.id=b.id WHERE "
                                         "s.date_realization<?3 AND b.ostatok>0"),
                    params));
    return benchkitchen::RowCount(
        Db(),
        due + QStringLiteral(" SELECT b.id AS id, b.pid AS pid, b.ostatok AS ostatok FROM "
                             "bare_balance AS b LEFT JOIN products AS p ON p.id=b.pid WHERE "
                             "round(b.ostatok,3)>0 AND EXISTS (SELECT 1 FROM storages AS ss WHERE "
                             "ss.IDSS=b.idss) ORDER BY p.pname COLLATE NOCASE, b.id"),
        params);
}

// The test CalcStockBalances makes before it asks: what has expired, and the lines a
// write-off of it takes.
void BM_ExpiredStockTest(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const auto work = [&] {
        return static_cast<long long>(stock::ExpiredStockToWriteOff(Db(), kitchen.today, 3).size());
    };
    state.counters["lines"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return BareExpiredStock(kitchen.today); }));
}
BENCHMARK(BM_ExpiredStockTest)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same read as two statements, the total and then the lines, as the editor's write-off
// reads it.
void BM_ExpiredTotalThenLines(benchmark::State& state) {
    const auto& kitchen = benchkitchen::Open();
    const auto work = [&] {
        const auto total = stock::ExpiredTotal(Db(), kitchen.today);
        benchmark::DoNotOptimize(total);
        return static_cast<long long>(stock::ExpiredWriteOffLines(Db(), kitchen.today).size());
    };
    state.counters["lines"] = static_cast<double>(benchkitchen::TimeRowsAgainstBare(
        state, work, [&] { return BareExpiredStock(kitchen.today); }));
}
BENCHMARK(BM_ExpiredTotalThenLines)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::CloseDatabase();
    return 0;
}
