// The table of winnable positions: a look-up, loading the file, the memory
// it keeps; GO from positions reached by hand or placed, pruned with it
// (and with the window's table of solved positions) or not; and
// `solitaire-solve --hints`, run as a program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/search.h"
#include "trainer/winnable_table.h"

namespace {

using namespace sol;
using Bits = WinnableTable::Bits;

const WinnableTable& table() {
    static const WinnableTable* t = [] {
        auto* loaded = new WinnableTable;
        if (loaded->load(WINNABLE_TABLE_FILE) != WinnableLoadError::none)
            std::fprintf(stderr, "cannot load %s\n", WINNABLE_TABLE_FILE);
        return loaded;
    }();
    return *t;
}

// Pages the process holds in memory, in bytes.
double residentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0;
}

// Positions met in random games from "solitair", lost ones among them.
std::vector<Bits> playedPositions(int count) {
    std::mt19937 random(99);
    std::vector<Bits> positions;
    while (int(positions.size()) < count) {
        Bits occ = 0;
        for (int c = 1; c <= cellCount; ++c)
            if (isHole(c) && c != centreCell) occ |= Bits{1} << c;
        for (;;) {
            positions.push_back(occ);
            std::vector<int> legal;
            for (int j = 1; j <= jumpCount; ++j) {
                const TJump& jp = jumpTable[j];
                if ((occ >> jp.from & 1) && (occ >> jp.over & 1) && !(occ >> jp.to & 1)) legal.push_back(j);
            }
            if (legal.empty()) break;
            const TJump& jp = jumpTable[legal[random() % legal.size()]];
            occ ^= (Bits{1} << jp.from) | (Bits{1} << jp.over) | (Bits{1} << jp.to);
        }
    }
    return positions;
}

void lookUp(benchmark::State& state) {
    const std::vector<Bits> positions = playedPositions(100000);
    std::size_t i = 0, winnable = 0;
    for (auto _ : state) {
        const WinnableTable::Answer a = table().lookUp(positions[i]);
        winnable += a.winnable;
        benchmark::DoNotOptimize(a);
        if (++i == positions.size()) i = 0;
    }
    state.counters["winnable share"] = double(winnable) / double(state.iterations());
}
BENCHMARK(lookUp)->Unit(benchmark::kNanosecond);

// The largest growth of resident memory over the loads: after the first
// the allocator may reuse memory already counted.
void loadAndResident(benchmark::State& state) {
    double grown = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        WinnableTable t;
        const auto start = std::chrono::steady_clock::now();
        if (t.load(WINNABLE_TABLE_FILE) != WinnableLoadError::none) state.SkipWithError("cannot load");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        grown = std::max(grown, residentBytes() - before);
        state.counters["resident MiB"] = grown / double(1 << 20);
        state.counters["file MiB"] = double(t.bytes()) / double(1 << 20);
    }
}
BENCHMARK(loadAndResident)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// "solitair" with random legal hand moves (fixed seed), or the same balls
// placed; GO's first answer as the window gives it: a fresh table of solved
// positions, and the winnable table when asked.
void handOrPlaced(benchmark::State& state) {
    const bool filter = state.range(0) != 0, placed = state.range(1) != 0, pruned = state.range(2) != 0;
    NoEffects fx;
    Engine engine{fx};
    std::mt19937 random(12);
    double worst = 0, total = 0;
    int answers = 0, solved = 0;
    for (auto _ : state) {
        double sum = 0;
        for (int game = 0; game < 40; ++game) {
            engine.loadPresetGame(defaultGameNr);
            engine.newGame();
            const int length = 2 + int(random() % 20);
            for (int k = 0; k < length; ++k) {
                std::vector<int> legal;
                for (int j = 1; j <= jumpCount; ++j)
                    if (jumpFits(engine.state().balls, jumpTable[j])) legal.push_back(j);
                if (legal.empty()) break;
                const TJump& jp = jumpTable[legal[random() % legal.size()]];
                engine.playHandMove(jp.from, jp.to);
            }
            if (placed) engine.enterPlace();
            engine.setPFilter(filter);
            engine.prepareSearch();
            PositionTable solvedTable(PositionTable::windowBytes);
            SolutionSearch search(&solvedTable);
            search.useWinnableTable(pruned ? &table() : nullptr);
            const auto start = std::chrono::steady_clock::now();
            solved += search.run(engine) == searchSolved;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            sum += ms;
            ++answers;
        }
        total += sum;
        state.SetIterationTime(sum / 1000.0);
    }
    state.counters["worst ms"] = worst;
    state.counters["mean ms"] = total / double(answers);
    state.counters["solved"] = double(solved) / double(answers);
    state.SetLabel(std::string(placed ? "placed" : "by hand") + (filter ? ", filter on" : ", filter off") +
                   (pruned ? ", winnable table" : ", without it"));
}
// {filter, placed, winnable table}
BENCHMARK(handOrPlaced)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The command-line solver as a whole, table loading included.
void runSolver(benchmark::State& state, const std::string& args) {
    const std::string command = std::string(SOLVE_PROGRAM) + " " + args + " >/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the solver failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(args);
}
void hints(benchmark::State& state) {
    const char* where[] = {"", "--game piramid", "--moves 32,7,25,9,60,39,46,31,51,64", "--game arrow-2 --moves 18"};
    runSolver(state, std::string("--hints ") + where[state.range(0)]);
}
BENCHMARK(hints)->DenseRange(0, 3)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void hintsWithCounts(benchmark::State& state) { runSolver(state, "--hints --count"); }
BENCHMARK(hintsWithCounts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
