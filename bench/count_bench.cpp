// Counting solutions: the command-line solver's counts as whole programs
// (time and peak resident memory, the table of winnable positions
// included), and the two counts the window's C key makes, from the start
// of "solitair" and from positions a few random hand jumps in.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_tables.h"
#include "engine/engine.h"
#include "search/search.h"
#include "tables/winnable_table.h"

extern char** environ;

namespace {

using namespace sol;
using bench::winnableTable;

// The solver as a whole; its peak resident memory from the kernel.
void runSolver(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(SOLVE_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    std::string label;
    for (const std::string& a : args) label += a + " ";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        rusage usage = {};
        if (posix_spawn(&pid, SOLVE_PROGRAM, &quiet, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the solver failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak resident MiB"] = double(peakKiB) / 1024.0;
    state.SetLabel(label);
}

void solverCount(benchmark::State& state) { runSolver(state, {"--count"}); }
void solverCountEveryJump(benchmark::State& state) { runSolver(state, {"--count", "--every-jump"}); }
void solverHintsCount(benchmark::State& state) { runSolver(state, {"--hints", "--count"}); }
BENCHMARK(solverCount)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(solverCountEveryJump)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(solverHintsCount)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Processor time of this thread: on a shared machine the wall time says
// more about the other work.
double threadCpuMs() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Both counts of a position as the window's C makes them, with a pump that
// the walk calls as there, where it runs the message loop.
double bothCountsMs(std::uint64_t occ, int& pumps, double* cpuMs = nullptr) {
    const double cpuStart = threadCpuMs();
    auto pump = [&pumps] { ++pumps; };
    bool never = false;
    const CountPump counting{MessagePump(pump), &never};
    const auto start = std::chrono::steady_clock::now();
    SolutionCount go = 0, all = 0;
    if (countBothRules(occ, winnableTable(), go, all, counting) != CountOutcome::counted) std::abort();
    benchmark::DoNotOptimize(go);
    benchmark::DoNotOptimize(all);
    if (cpuMs) *cpuMs = threadCpuMs() - cpuStart;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t solitairStart() {
    NoEffects fx;
    Engine engine{fx};
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    return ballBitsOf(engine.state().balls);
}

void keyCFromTheStart(benchmark::State& state) {
    const std::uint64_t start = solitairStart();
    int pumps = 0;
    for (auto _ : state) state.SetIterationTime(bothCountsMs(start, pumps) / 1000.0);
    state.counters["pumps"] = pumps / double(state.iterations());
}
BENCHMARK(keyCFromTheStart)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// 40 positions after `range(0)` to `range(1)` random legal hand jumps from
// "solitair" (fixed seed): the worst and the mean time of both counts.
void keyCAfterHandJumps(benchmark::State& state) {
    const int fewest = int(state.range(0)), most = int(state.range(1));
    std::mt19937 random(23);
    std::vector<std::uint64_t> positions;
    while (positions.size() < 40) {
        TBallMap balls = ballMapOf(solitairStart());
        const int length = fewest + int(random() % unsigned(most - fewest + 1));
        int played = 0;
        for (; played < length; ++played) {
            std::vector<int> legal;
            for (int j = 1; j <= jumpCount; ++j)
                if (jumpFits(balls, jumpTable[j])) legal.push_back(j);
            if (legal.empty()) break;
            applyJump(balls, jumpTable[legal[random() % legal.size()]]);
        }
        if (played == length) positions.push_back(ballBitsOf(balls));
    }
    double worst = 0, worstCpu = 0, total = 0;
    int pumps = 0;
    for (auto _ : state) {
        double sum = 0;
        for (std::uint64_t occ : positions) {
            double cpu = 0;
            const double ms = bothCountsMs(occ, pumps, &cpu);
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, cpu);
            sum += ms;
        }
        total += sum;
        state.SetIterationTime(sum / 1000.0);
    }
    state.counters["worst ms"] = worst;
    state.counters["worst cpu ms"] = worstCpu;
    state.counters["mean ms"] = total / double(positions.size() * state.iterations());
}
BENCHMARK(keyCAfterHandJumps)
    ->Args({3, 3})
    ->Args({3, 12})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
