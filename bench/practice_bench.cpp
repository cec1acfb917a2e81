// Practice positions: one drawn with its line from the start, at every
// level, with the tables loaded; and `solitaire-solve --practice` as a
// whole, start-up and the loading of its three tables included.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bench_tables.h"
#include "tables/practice_table.h"
#include "trainer/practice_positions.h"

namespace {

using namespace sol;

const PracticeTable& practiceTable() {
    static const PracticeTable* t = [] {
        auto* loaded = new PracticeTable;
        if (loaded->load(PRACTICE_TABLE_FILE, bench::winnableTable()) != PracticeLoadError::none)
            std::fprintf(stderr, "cannot load %s\n", PRACTICE_TABLE_FILE);
        return loaded;
    }();
    return *t;
}

void draw(benchmark::State& state) {
    const int level = int(state.range(0));
    PracticeRandom random{std::uint64_t(level)};
    for (auto _ : state) {
        const PracticePosition p = drawPracticePosition(practiceTable(), bench::winnableTable(), level, random);
        if (p.balls == 0) state.SkipWithError("nothing drawn");
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(draw)->DenseRange(firstPracticeLevel, lastPracticeLevel)->Unit(benchmark::kMicrosecond);

void loadPracticeTable(benchmark::State& state) {
    for (auto _ : state) {
        PracticeTable t;
        if (t.load(PRACTICE_TABLE_FILE, bench::winnableTable()) != PracticeLoadError::none)
            state.SkipWithError("refused");
    }
}
BENCHMARK(loadPracticeTable)->Unit(benchmark::kMillisecond);

// The program as a user runs it; its processor time too, since on a busy
// machine the wall time says more about the others.
void solverPractice(benchmark::State& state) {
    const std::string command =
        std::string(SOLVE_PROGRAM) + " --practice " + std::to_string(state.range(0)) + " --seed 7 >/dev/null";
    const auto childSeconds = [] {
        rusage u = {};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    const double before = childSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the solver failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["program cpu ms"] = (childSeconds() - before) * 1000.0 / double(state.iterations());
}
BENCHMARK(solverPractice)
    ->Arg(1)
    ->Arg(10)
    ->Arg(18)
    ->Arg(19)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
