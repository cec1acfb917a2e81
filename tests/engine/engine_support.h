// Helpers for the engine's tests and the tests built on them: the record
// as a list, a check that the engine's counters and histories describe its
// board, and games played by hand.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/engine.h"
#include "tests/known_games.h"

namespace sol::test {

// The game record 1..lastMove.
inline Moves recordOf(const EngineState& s) {
    Moves moves;
    for (int k = 1; k <= s.listState.lastMove; ++k) moves.push_back(s.moveList[k]);
    return moves;
}

// Balls, class counters and cell histories must follow from the start
// position and moves 1..moveNr-1. The search tests call this after every
// result, so it is compiled optimised in every build
// (engine_support.cpp).
void expectStateMatchesRecord(const Engine& engine);

// "solitair" with jumps played by hand, each one given as mouse play makes it.
inline void handMoves(Engine& engine, const Moves& jumps) {
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    for (int j : jumps)
        ASSERT_NE(engine.playHandMove(engine.jump(TJumpNr(j)).from, engine.jump(TJumpNr(j)).to), THandMove::rejected)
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

}  // namespace sol::test
