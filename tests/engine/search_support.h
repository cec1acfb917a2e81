// Helpers for the search tests: a game set up as the window does before
// GO, the record as a list, and a check that the engine's counters and
// histories describe its board.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/engine.h"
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

}  // namespace sol::test
