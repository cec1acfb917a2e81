// Helpers for the search tests: a game set up as the window does before
// GO, the record as a list, and a check that the engine's counters and
// histories describe its board.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "engine/position_table.h"
#include "engine/search.h"
#include "tests/known_games.h"

namespace sol::test {

// Applied moves per game up to which two searches are compared. The
// sanitized build runs at a fraction of the speed: it compares fewer.
#ifdef SEARCH_TESTS_SANITIZED
inline constexpr std::uint64_t moveLimit = 300'000;
#else
inline constexpr std::uint64_t moveLimit = 4'000'000;
#endif

// The game record 1..lastMove.
inline Moves recordOf(const EngineState& s) {
    Moves moves;
    for (int k = 1; k <= s.listState.lastMove; ++k) moves.push_back(s.moveList[k]);
    return moves;
}

// Preset game, new game, search mode entered.
inline void startPreset(Engine& engine, int gameNr, bool filter) {
    engine.loadPresetGame(gameNr);
    engine.newGame();
    engine.setPFilter(filter);
    engine.prepareSearch();
}

// Balls, class counters and cell histories must follow from the start
// position and moves 1..moveNr-1.
inline void expectStateMatchesRecord(const Engine& engine) {
    const EngineState& s = engine.state();
    TBallMap balls = s.startBalls;
    std::array<std::vector<int>, cellCount + 1> touched;
    for (int k = 1; k < s.listState.moveNr; ++k) {
        const TJump& jp = engine.jump(s.moveList[k]);
        ASSERT_EQ(balls[jp.from], 1) << "move " << k;
        ASSERT_EQ(balls[jp.over], 1) << "move " << k;
        ASSERT_EQ(balls[jp.to], 0) << "move " << k;
        balls[jp.from] = balls[jp.over] = 0;
        balls[jp.to] = 1;
        for (TCellNr c : {jp.from, jp.over, jp.to}) touched[c].push_back(k);
    }
    EXPECT_EQ(balls, s.balls);
    std::array<std::uint8_t, 4> count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && cellClass[c] != 0) ++count[cellClass[c]];
    EXPECT_EQ(count, s.listState.classCount);
    for (int c = 1; c <= cellCount; ++c) {
        ASSERT_EQ(s.cellHistoryLen[c], touched[c].size()) << "cell " << c;
        for (std::size_t i = 0; i < touched[c].size(); ++i)
            EXPECT_EQ(s.cellHistory[c][i + 1], touched[c][i]) << "cell " << c;
    }
}

// A pump that pauses the search every time, and checks that the engine
// shows a sane position while window code runs inside it.
struct PausingPump {
    Engine& engine;
    int calls = 0;
    void operator()() {
        ++calls;
        expectStateMatchesRecord(engine);
        engine.requestPause();
    }
};

// "solitair" with jumps played by hand, each one given as mouse play makes it.
inline void handMoves(Engine& engine, const Moves& jumps) {
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    for (int j : jumps)
        ASSERT_NE(engine.playHandMove(engine.jump(TJumpNr(j)).from, engine.jump(TJumpNr(j)).to),
                  THandMove::rejected)
            << "jump " << j;
}

// Random legal jumps from "solitair", the same every run for one seed.
inline std::vector<Moves> randomHandGames(int count, int minLength, int maxLength, unsigned seed) {
    NoEffects fx;
    Engine engine{fx};
    std::mt19937 random(seed);
    std::vector<Moves> games;
    while (int(games.size()) < count) {
        handMoves(engine, {});
        const int length = minLength + int(random() % unsigned(maxLength - minLength + 1));
        Moves jumps;
        for (int k = 0; k < length; ++k) {
            Moves legal;
            for (int j = 1; j <= jumpCount; ++j)
                if (engine.jumpLegal(TJumpNr(j))) legal.push_back(j);
            if (legal.empty()) break;
            jumps.push_back(legal[random() % legal.size()]);
            engine.playHandMove(engine.jump(TJumpNr(jumps.back())).from, engine.jump(TJumpNr(jumps.back())).to);
        }
        games.push_back(jumps);
    }
    return games;
}

struct PauseEveryPump {
    Engine& engine;
    void operator()() { engine.requestPause(); }
};

// The plain search and a search with a table of solved positions, a table
// of winnable positions or both, on two engines set up alike, call by call.
struct SearchPair {
    NoEffects fx;
    Engine plain{fx}, tested{fx};
    std::unique_ptr<PositionTable> solved;
    SolutionSearch oracle, search;
    std::uint64_t plainMoves = 0, testedMoves = 0;
    int solutions = 0;

    // No table of solved positions when `solvedBytes` is 0.
    explicit SearchPair(std::size_t solvedBytes, const WinnableTable* winnable = nullptr)
        : solved(solvedBytes ? std::make_unique<PositionTable>(solvedBytes) : nullptr), search(solved.get()) {
        search.useWinnableTable(winnable);
    }

    template <class Setup>
    void setUp(Setup setup, bool filter) {
        for (Engine* e : {&plain, &tested}) {
            setup(*e);
            e->setPFilter(filter);
            e->prepareSearch();
        }
    }

    // One result from each; the plain one is stepped in pauses, so that a
    // position it would take years over is given up. False when both said
    // "no solution", on a difference, or at the limit.
    bool step() {
        PauseEveryPump pause{plain};
        TSearchResult a;
        do {
            SearchStats stats;
            a = oracle.run(plain, pause, &stats);
            plainMoves += stats.appliedMoves;
        } while (a == searchPaused && plainMoves < moveLimit);
        if (a == searchPaused) return false;
        SearchStats stats;
        const TSearchResult b = search.run(tested, {}, &stats);
        testedMoves += stats.appliedMoves;
        EXPECT_EQ(a, b);
        const EngineState &p = plain.state(), &t = tested.state();
        EXPECT_EQ(recordOf(p), recordOf(t));
        EXPECT_EQ(p.listState.moveNr, t.listState.moveNr);
        EXPECT_EQ(p.listState.firstFreeMove, t.listState.firstFreeMove);
        EXPECT_EQ(p.balls, t.balls);
        expectStateMatchesRecord(tested);
        solutions += b == searchSolved;
        return a == b && a != searchNoSolution && !::testing::Test::HasFailure();
    }

    // Every result up to "no solution" or the limit; true when both got to
    // "no solution".
    bool run() {
        while (step()) {
        }
        return !::testing::Test::HasFailure() && plainMoves < moveLimit;
    }
};

}  // namespace sol::test
