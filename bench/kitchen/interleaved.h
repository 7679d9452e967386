#pragma once

// The program's work timed against the bare SQLite statement that does the same work, in one
// run and interleaved: each iteration runs both, one after the other, so that both meet the
// same machine and the same state of the file's cache. The benchmark's time is the work's
// processor time; the counters give the bare statement's and their ratio (sum over sum).

#include <benchmark/benchmark.h>

#include <ctime>

namespace benchkitchen {

inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Register with ->UseManualTime().
template <class Work, class Bare>
void TimeAgainstBare(benchmark::State& state, Work work, Bare bare) {
    double workTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        const double beforeBare = ThreadSeconds();
        bare();
        const double between = ThreadSeconds();
        work();
        const double after = ThreadSeconds();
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

} // namespace benchkitchen
