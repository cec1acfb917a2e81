// The game engine: jump table, position, move record and play state, with
// the operations that the window, the replay, mouse play and the game file
// use to change them. No toolkit types cross this header.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "engine/board.h"
#include "engine/effects.h"
#include "engine/jump_table.h"

namespace sol {

inline constexpr int moveSlots = 31;            // a full game removes 31 of 32 balls
inline constexpr int listRows = moveSlots + 1;  // row 32 only shows the end marker
inline constexpr int historyDepth = 30;         // moves that can touch one cell

using TMoveList = std::array<TJumpNr, moveSlots + 1>;  // slot 0 unused

// The play-state record: the position in the record, the marker row, the
// animation's direction and the class counters.
struct TListState {
    std::uint8_t moveNr = 0;                      // next move slot; moves 1..moveNr-1 are applied
    std::uint8_t arrowRow = 0;                    // list row showing the marker, 0 = none (the panel's)
    std::uint8_t firstFreeMove = 0;               // moves before it are given and kept by the search
    std::uint8_t lastMove = 0;                    // length of the record
    std::uint8_t backward = 0;                    // running animation: 0 forward, 1 back
    std::array<std::uint8_t, 4> classCount = {};  // balls per class 1..3; slot 0 unused
    std::uint8_t sliding = 0;                     // 1 while the animated ball is in flight
};

// Move numbers of the still-applied moves that touched one cell, oldest
// first. Entry 0 is never written, so the top of an empty stack reads 0.
using TCellStack = std::array<std::uint8_t, historyDepth + 1>;

enum TSearchResult : std::uint8_t { searchPaused = 0, searchSolved = 1, searchNoSolution = 2 };

struct EngineState {
    TBallMap balls = {};
    TBallMap startBalls = {};
    std::uint8_t finishMove = 32;  // move number that follows the move leaving one ball
    TMoveList moveList = {};
    TListState listState = {};
    std::array<TCellStack, cellCount + 1> cellHistory = {};
    std::array<std::uint8_t, cellCount + 1> cellHistoryLen = {};
    std::int32_t solutionCount = 0;  // solutions found since the last new game

    // The search's own state.
    std::int32_t searchBudget = 0;  // applied moves left before the next message pump
    std::uint8_t pauseRequest = 0;  // set by the pause button during a pump
    bool pFilter = true;            // skip solutions that only reorder independent jumps
};

// A game as a game file holds it, in the engine's own indexing.
struct TRecordedGame {
    TBallMap startBalls = {};
    TMoveList moveList = {};
    std::uint8_t firstFreeMove = 0;
    std::uint8_t lastMove = 0;
};

// Cell jumped over and landing cell for a jump from `cell` along one
// cellDirections bit; any other bit value leaves both as they were.
constexpr void neighbourCells(int cell, int directionBit, int& overCell, int& toCell) {
    for (int k = 0; k < 4; ++k) {
        if (directionBit == (1 << k)) {
            overCell = cell + directionStep[k];
            toCell = cell + 2 * directionStep[k];
        }
    }
}

class Engine {
public:
    explicit Engine(EngineEffects& effects) : fx(&effects) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineState& state() { return s; }
    const EngineState& state() const { return s; }
    void setEffects(EngineEffects& effects) { fx = &effects; }
    EngineEffects& effects() const { return *fx; }  // for the search's prepareSearch

    // Board and catalogue.
    void loadGameRow(int row, std::uint8_t rowBits);
    void loadPresetGame(int gameNr);
    void loadDefaultGame();
    [[nodiscard]] std::uint8_t countBalls() const;
    void recountClasses();
    void adjustClassCount(int cell, int delta);
    [[nodiscard]] bool centreParityOk() const;

    // Jump table.
    [[nodiscard]] TDirection jumpDirection(TJumpNr jumpNr) const { return directionOf(jump(jumpNr)); }
    [[nodiscard]] static const TJump& jump(TJumpNr jumpNr) {
        assert(jumpNr >= 1 && jumpNr <= jumpCount);
        return jumpTable[jumpNr];
    }

    // Playing one jump as move moveNr, and taking it back: the balls, the
    // class counters and the cell history. The record and the cursor are
    // the caller's. The jump must fit the board.
    void playJump(TJumpNr jumpNr);
    void takeBackJump(TJumpNr jumpNr);

    // Per-cell move history, read by the search's filter.
    void clearCellHistory();
    void pushCellHistory(TJumpNr jumpNr, std::uint8_t moveNr);
    void popCellHistory(TJumpNr jumpNr);
    [[nodiscard]] std::uint8_t latestMoveAt(TJumpNr jumpNr) const;

    // Play state.
    void resetToStart();
    void clearBoard();
    void newGame();
    void enterPlay();
    void startReplay();
    void leaveReplay();
    void enterPlace();
    void applyHandJump(int fromCell, int toCell);

    // A game read from a file becomes the current game at its first move:
    // the list is shown, the board goes back to the start position and the
    // marker to row 1. The game must have been checked (its moves legal);
    // choosing the mode is the caller's.
    void applyRecord(const TRecordedGame& game);
    // Plays the recorded moves from moveNr to the end of the record, as
    // replay steps do, without animation.
    void stepToEndOfRecord();

private:
    EngineEffects* fx;
    EngineState s;
};

}  // namespace sol
