// Time to an answer with the table of solved positions, from positions
// that a search without it takes minutes or years on: the position after
// ten hand moves on "solitair" that has no solution, the same position
// placed by hand, positions after random hand moves, and the solution
// count of the whole of "solitair".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "search/search.h"

namespace {

using namespace sol;

const std::vector<int> deadEnd = {32, 7, 25, 9, 60, 39, 46, 31, 51, 64};

// "solitair" with jumps played by hand, as mouse play makes them given.
void playByHand(Engine& engine, const std::vector<int>& jumps) {
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    for (int j : jumps) (void)engine.playHandMove(engine.jump(TJumpNr(j)).from, engine.jump(TJumpNr(j)).to);
}

// Each run starts with a fresh table, as the first GO after start-up.
double firstAnswerMs(Engine& engine, bool filter, TSearchResult& result) {
    engine.prepareSearch();
    PositionTable table(PositionTable::windowBytes);
    SolutionSearch search(&table);
    SearchControl control{.pFilter = filter};
    const auto start = std::chrono::steady_clock::now();
    result = search.run(engine, control);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void deadEndAfterHandMoves(benchmark::State& state) {
    const bool filter = state.range(0) != 0, placed = state.range(1) != 0;
    NoEffects fx;
    Engine engine{fx};
    for (auto _ : state) {
        playByHand(engine, deadEnd);
        if (placed) engine.enterPlace();  // the same balls, no moves
        TSearchResult r;
        state.SetIterationTime(firstAnswerMs(engine, filter, r) / 1000.0);
        if (r != searchNoSolution) state.SkipWithError("expected no solution");
    }
    state.SetLabel(std::string(placed ? "placed" : "hand moves") + (filter ? ", filter on" : ", filter off"));
}
// {filter, placed}
BENCHMARK(deadEndAfterHandMoves)->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

// Positions after 2 to 14 random legal hand moves from "solitair" (fixed
// seed): the worst and the mean time to the first answer.
std::vector<std::vector<int>> randomHandGames(int count) {
    NoEffects fx;
    Engine engine{fx};
    std::mt19937 random(12);
    std::vector<std::vector<int>> games;
    while (int(games.size()) < count) {
        engine.loadPresetGame(defaultGameNr);
        engine.newGame();
        const int length = 2 + int(random() % 13);
        std::vector<int> jumps;
        for (int k = 0; k < length; ++k) {
            const TJumpList legal = legalJumps(engine.state().balls);
            if (legal.count == 0) break;
            const TJumpNr j = legal.jumps[random() % unsigned(legal.count)];
            (void)engine.playHandMove(engine.jump(j).from, engine.jump(j).to);
            jumps.push_back(j);
        }
        games.push_back(jumps);
    }
    return games;
}

void randomHandPositions(benchmark::State& state) {
    const bool filter = state.range(0) != 0;
    const auto games = randomHandGames(int(state.range(1)));
    NoEffects fx;
    Engine engine{fx};
    double worst = 0, total = 0;
    int solved = 0;
    for (auto _ : state) {
        double sum = 0;
        for (const auto& g : games) {
            playByHand(engine, g);
            TSearchResult r;
            const double ms = firstAnswerMs(engine, filter, r);
            worst = std::max(worst, ms);
            sum += ms;
            solved += r == searchSolved;
        }
        total += sum;
        state.SetIterationTime(sum / 1000.0);
    }
    state.counters["worst ms"] = worst;
    state.counters["mean ms"] = total / double(state.iterations()) / double(games.size());
    state.counters["solved"] = benchmark::Counter(double(solved), benchmark::Counter::kAvgIterations);
    state.SetLabel(filter ? "filter on" : "filter off");
}
// {filter, positions}
BENCHMARK(randomHandPositions)
    ->Args({0, 40})
    ->Args({1, 40})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The exact number of solutions of "solitair" (without the P-filter),
// from a fresh table of the solver's default size for counting.
void countSolitair(benchmark::State& state) {
    NoEffects fx;
    Engine engine{fx};
    engine.loadDefaultGame();
    for (auto _ : state) {
        state.PauseTiming();
        PositionTable table(std::size_t(state.range(0)) * PositionTable::mebibyte);
        state.ResumeTiming();
        SolutionCount count = 0;
        if (!countSolutions(engine, &table, count)) state.SkipWithError("overflow");
        state.counters["count/1e9"] = double(count) / 1e9;
        state.counters["table used"] = double(table.used());
    }
}
BENCHMARK(countSolitair)->Arg(512)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
