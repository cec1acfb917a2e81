// The coach's keys as the window answers them: W (with its check of what
// GO could do), H and F, and W's GO check on its own, on every position
// of random winnable games from "solitair", with both tables loaded. Each
// reports its mean and, as `max_ms`, its slowest position.
#include <benchmark/benchmark.h>

#include <time.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_tables.h"
#include "mainwindow/main_window.h"
#include "search/go_check.h"
#include "tables/fewest_table.h"
#include "tables/winnable_table.h"
#include "trainer/trainer_questions.h"

namespace {

using namespace sol;
using bench::fewestTable;
using bench::winnableTable;
using Jumps = std::vector<int>;
using Clock = std::chrono::steady_clock;

void playGiven(Engine& e, const Jumps& jumps) {
    e.loadPresetGame(defaultGameNr);
    e.newGame();
    for (int j : jumps) (void)e.playHandMove(e.jump(TJumpNr(j)).from, e.jump(TJumpNr(j)).to);
}

// Every position of random games that stay winnable to the end.
const std::vector<Jumps>& positions() {
    static const std::vector<Jumps> all = [] {
        std::vector<Jumps> out;
        NoEffects fx;
        Engine e(fx);
        std::mt19937 random(22);
        for (int game = 0; game < 12; ++game) {
            Jumps jumps;
            playGiven(e, jumps);
            for (;;) {
                out.push_back(jumps);
                const TJumpList winning = winningJumps(e, winnableTable());
                if (winning.count == 0) break;
                const TJumpNr j = winning.jumps[std::size_t(random() % unsigned(winning.count))];
                jumps.push_back(j);
                (void)e.playHandMove(e.jump(j).from, e.jump(j).to);
            }
        }
        return out;
    }();
    return all;
}

MainWindow& window() {
    static int argc = 1;
    static char name[] = "coach_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static MainWindow* form = [] {
        auto* f = new MainWindow;
        f->useWinnableTable(&winnableTable());
        f->useFewestTable(&fewestTable());
        f->show();
        return f;
    }();
    return *form;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times `answer` on every position in turn, set up in play mode untimed.
template <class Answer>
void timeOnPositions(benchmark::State& state, Answer answer) {
    MainWindow& form = window();
    const std::vector<Jumps>& all = positions();
    std::size_t k = 0;
    double slowest = 0.0, slowestCpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (form.modes().state().mode != modePlay) form.modes().modeBtnClick(modePlay);
        playGiven(form.engine(), all[k++ % all.size()]);
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        answer(form);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        slowestCpu = std::max(slowestCpu, threadCpuMs() - cpuStart);
    }
    state.counters["max_ms"] = slowest;
    // On a busy machine the wall time also counts the waits for a core.
    state.counters["max_cpu_ms"] = slowestCpu;
    state.counters["positions"] = double(all.size());
}

void W(benchmark::State& state) {
    timeOnPositions(state, [](MainWindow& form) { form.trainer().tellWinnable(); });
}
void H(benchmark::State& state) {
    timeOnPositions(state, [](MainWindow& form) { form.trainer().hint(); });
}
void F(benchmark::State& state) {
    timeOnPositions(state, [](MainWindow& form) { form.trainer().showFewestFinish(); });
}
// What W asks of GO, with the P-filter on and off.
void GoCheck(benchmark::State& state) {
    const bool filter = state.range(0) != 0;
    timeOnPositions(state, [filter](MainWindow& form) {
        benchmark::DoNotOptimize(goOutcome(form.engine(), filter, &winnableTable()));
    });
}

BENCHMARK(W)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(H)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(F)->Unit(benchmark::kMillisecond)->Iterations(2000);
BENCHMARK(GoCheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
