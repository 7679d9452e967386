#pragma once

// The program's work timed against the bare SQLite statement that does the same work, in one
// run and interleaved: each iteration runs both, one after the other, so that both meet the
// same machine and the same state of the file's cache. The benchmark's time is the work's
// processor time; the counters give the bare statement's and their ratio (sum over sum).

#include "db/database.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

namespace benchkitchen {

// Runs the benchmark on the kitchens of 10, 20 and 40 years, its argument "years"
// (KitchenSize::overYears), in that order, so that each kitchen is opened once.
inline void OnTheKitchensOfEveryAge(benchmark::internal::Benchmark* b) {
    b->ArgName("years")->Arg(10)->Arg(20)->Arg(40);
}

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Register with ->UseManualTime(). tidy runs after each pair, untimed: for what the work
// leaves behind that the next iteration must not meet.
template <class Work, class Bare, class Tidy>
void TimeAgainstBare(benchmark::State& state, Work work, Bare bare, Tidy tidy) {
    double workTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        const double beforeBare = ThreadSeconds();
        bare();
        const double between = ThreadSeconds();
        work();
        const double after = ThreadSeconds();
        tidy();
        bareTotal += between - beforeBare;
        workTotal += after - between;
        state.SetIterationTime(after - between);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0 && bareTotal > 0) {
        state.counters["bare_ms"] = bareTotal / n * 1e3;
        state.counters["ratio_to_bare"] = workTotal / bareTotal;
    }
}

template <class Work, class Bare>
void TimeAgainstBare(benchmark::State& state, Work work, Bare bare) {
    TimeAgainstBare(state, work, bare, [] {});
}

// A bare statement that answers other rows than the work is a wrong one: checked once,
// outside timing, before the pair runs. Answers false, the benchmark skipped, when they differ.
inline bool SameRowCount(benchmark::State& state, long long work, long long bare) {
    if (work == bare)
        return true;
    const std::string why = "the bare statement answers " + std::to_string(bare) +
                            " rows, the work " + std::to_string(work);
    state.SkipWithError(why.c_str());
    return false;
}

inline long long RowCount(db::Database& database, const QString& sql, const db::Params& params) {
    long long rows = 0;
    database.forEachRow(sql, params, [&rows](const db::Row&) { ++rows; });
    return rows;
}

// Work and bare that both answer how many rows they read: checked to agree once, then timed
// against each other. Answers the work's rows.
template <class Work, class Bare>
long long TimeRowsAgainstBare(benchmark::State& state, Work work, Bare bare) {
    const long long rows = work();
    if (!SameRowCount(state, rows, bare()))
        return rows;
    TimeAgainstBare(
        state, [&] { benchmark::DoNotOptimize(work()); },
        [&] { benchmark::DoNotOptimize(bare()); });
    return rows;
}

// Every batch's balance at the end of a day, written out by hand as the common table
// bare_balance (id, idss, pid, unit, quantity, sell_by, dated, ostatok): ?1 the next day's start,
// ?2 an expense document left out (0 for none); narrowing adds conditions on the batch s.
inline QString BareBalanceCte(const QString& narrowing = {}) {
    return QStringLiteral(
               "bare_balance AS MATERIALIZED (SELECT s.id AS id, s.IDSS AS idss, s.id_product AS "
               "pid, s.id_ed_izmer AS unit, s.quantity AS quantity, s.date_realization AS sell_by, "
               "iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate) AS dated, "
               "ifnull(s.quantity,0) - "
               "max(ifnull((SELECT sum(e.quantity) FROM expense AS e JOIN expence_docum AS d ON "
               "d.id=e.id_expence_docum WHERE e.id_storage=s.id AND d.status=-1 AND d.ddate<?1 "
               "AND d.id<>?2),0),0) - max(ifnull((SELECT sum(p.quantity) FROM spisanie_point AS p "
               "JOIN spisanie AS w ON w.id=p.id_spisanie WHERE p.id_storage=s.id AND w.status=-1 "
               "AND w.wdate<?1),0),0) AS ostatok FROM storage AS s LEFT JOIN receipt AS r ON "
               "r.id=s.id_receipt WHERE iif(s.status=-1,s.status,r.status)=-1 AND "
               "iif(s.status=-1,ifnull(nullif(s.rddate,''),'1990-01-01'),r.rdate)<?1%1)")
        .arg(narrowing);
}

// The batches of the storages that exist, as a balance of any storage counts them.
inline QString InAStorage() {
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM storages AS ss WHERE ss.IDSS=s.IDSS)");
}

// The product lines of dishes through their nested cards, written out by hand as the common
// table dish_line (a, b, card, pid, brutto, netto): a recursive walk from the table
// dish (card, weight, a, b) that the caller defines first, after "WITH RECURSIVE". Each nested
// card weighs its line's net share of its parent; brutto and netto are the line's grams in the
// dish's weight; a and b are the caller's, handed down unchanged.
inline QString BareDishLinesCte() {
    const QString counted =
        QStringLiteral("ifnull(r.isComment,0)<>-1 AND ifnull(r.isVariant,0)<>-1");
    return QStringLiteral(
               "walk (card, weight, a, b, depth) AS (SELECT card, weight, a, b, 0 FROM dish UNION "
               "ALL SELECT r.id_product, r.netto*w.weight/100, w.a, w.b, w.depth+1 FROM walk AS w "
               "JOIN recipes AS r ON r.id_card_recipes=w.card AND ifnull(r.isCard,0)=-1 AND %1 "
               "JOIN card_recipes AS c ON c.id=r.id_product WHERE r.id_product<>w.card AND "
               "w.depth<16), dish_line AS (SELECT w.a AS a, w.b AS b, w.card AS card, "
               "r.id_product AS pid, r.brutto*w.weight/100 AS brutto, r.netto*w.weight/100 AS "
               "netto FROM walk AS w JOIN recipes AS r ON r.id_card_recipes=w.card AND "
               "ifnull(r.isCard,0)<>-1 AND %1 JOIN products AS p ON p.id=r.id_product)")
        .arg(counted);
}

// Ids as a JSON list for json_each, repeats kept.
inline QString IdList(const std::vector<std::int64_t>& ids) {
    QString list = QStringLiteral("[");
    for (const std::int64_t id : ids)
        list += (list.size() > 1 ? QStringLiteral(",") : QString()) + QString::number(id);
    return list + QStringLiteral("]");
}

} // namespace benchkitchen
