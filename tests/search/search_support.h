// Helpers for the search tests: a game set up as the window does before
// GO, and the plain and the tested search run side by side.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "search/position_table.h"
#include "search/search.h"
#include "tests/engine/engine_support.h"
#include "tests/known_games.h"
#include "tests/sanitized_build.h"

namespace sol::test {

// Applied moves per game up to which two searches are compared; fewer in
// the sanitized build.
inline constexpr std::uint64_t moveLimit = sanitizedBuild ? 300'000 : 4'000'000;

// The preset games that the searches are compared on. Sanitized, the small
// ones, which the searches enumerate to "no solution", and "solitair", which
// runs into the move limit: what the other presets add is more of the same
// moves, not other paths.
inline std::vector<int> comparedPresets() {
    if (sanitizedBuild) return {1, 2, 3, 4, defaultGameNr};
    std::vector<int> all;
    for (int game = 1; game <= presetGameCount; ++game) all.push_back(game);
    return all;
}

// Preset game, new game, search mode entered.
inline void startPreset(Engine& engine, int gameNr) {
    engine.loadPresetGame(gameNr);
    engine.newGame();
    engine.prepareSearch();
}

// A pump that pauses the search every time, and checks that the engine
// shows a sane position while window code runs inside it.
struct PausingPump {
    const Engine& engine;
    SearchControl& control;
    int calls = 0;
    void operator()() {
        ++calls;
        expectStateMatchesRecord(engine);
        control.pauseRequest = 1;
    }
};

struct PauseEveryPump {
    SearchControl& control;
    void operator()() { control.pauseRequest = 1; }
};

// The plain search and a search with a table of solved positions, a table
// of winnable positions or both, on two engines set up alike, call by call.
struct SearchPair {
    NoEffects fx;
    Engine plain{fx}, tested{fx};
    std::unique_ptr<PositionTable> solved;
    SolutionSearch oracle, search;
    SearchControl plainControl, testedControl;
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
            e->prepareSearch();
        }
        plainControl.pFilter = testedControl.pFilter = filter;
    }

    // One result from each; the plain one is stepped in pauses, so that a
    // position it would take years over is given up. False when both said
    // "no solution", on a difference, or at the limit.
    bool step() {
        PauseEveryPump pause{plainControl};
        TSearchResult a;
        do {
            SearchStats stats;
            a = oracle.run(plain, plainControl, pause, &stats);
            plainMoves += stats.appliedMoves;
        } while (a == searchPaused && plainMoves < moveLimit);
        if (a == searchPaused) return false;
        SearchStats stats;
        const TSearchResult b = search.run(tested, testedControl, {}, &stats);
        testedMoves += stats.appliedMoves;
        EXPECT_EQ(a, b);
        const EngineState &p = plain.state(), &t = tested.state();
        // A run makes thousands of these comparisons: the messages are
        // built only when something differs.
        const TListState &pl = p.listState, &tl = t.listState;
        const bool sameRecord =
            pl.lastMove == tl.lastMove && std::equal(&p.moveList[1], &p.moveList[1] + pl.lastMove, &t.moveList[1]);
        if (!sameRecord) {
            EXPECT_EQ(recordOf(p), recordOf(t));
        }
        if (pl.moveNr != tl.moveNr) {
            EXPECT_EQ(pl.moveNr, tl.moveNr);
        }
        if (pl.firstFreeMove != tl.firstFreeMove) {
            EXPECT_EQ(pl.firstFreeMove, tl.firstFreeMove);
        }
        if (p.balls != t.balls) {
            EXPECT_EQ(p.balls, t.balls);
        }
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
