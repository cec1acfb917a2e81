// The game engine: jump table, position, move record and play state, with
// the operations that the window, the replay, mouse play and the game file
// use to change them. No toolkit types cross this header.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "engine/board.h"
#include "engine/effects.h"

namespace sol {

using TJumpNr = std::uint8_t;  // 1..76; 0 in a move slot = empty

inline constexpr int jumpCount = 76;
inline constexpr int moveSlots = 31;            // a full game removes 31 of 32 balls
inline constexpr int listRows = moveSlots + 1;  // row 32 only shows the end marker
inline constexpr int historyDepth = 30;         // moves that can touch one cell

struct TJump {
    TCellNr from = 0;
    TCellNr over = 0;
    TCellNr to = 0;
};

using TJumpTable = std::array<TJump, jumpCount + 1>;   // slot 0 unused
using TMoveList = std::array<TJumpNr, moveSlots + 1>;  // slot 0 unused

// The play-state record, nine bytes in their stored order.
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
    TJumpTable jumpTable = {};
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

// Direction of a jump in the table: by rows when the columns agree.
constexpr TDirection directionOf(const TJump& jump) {
    const int fromRow = (jump.from - 1) / boardSide, toRow = (jump.to - 1) / boardSide;
    const int fromCol = (jump.from - 1) % boardSide, toCol = (jump.to - 1) % boardSide;
    if (fromCol == toCol) return toRow < fromRow ? dirUp : dirDown;
    return fromCol < toCol ? dirRight : dirLeft;
}

// Character code of the arrow for a direction in the old symbol font:
// 172 left, 173 up, 174 right, 175 down.
constexpr std::uint8_t arrowGlyph(TDirection direction) {
    constexpr std::array<std::uint8_t, 4> glyphs = {174, 173, 172, 175};
    assert(direction < 4);
    return glyphs[direction];
}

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

// The numbered jump table: by starting cell, and per cell right, up, left,
// down. The search order and every stored jump number depend on it.
constexpr TJumpTable makeJumpTable() {
    TJumpTable table = {};
    int n = 0;
    for (int c = 3; c <= 47; ++c) {
        for (int k = 0; k < 4; ++k) {
            if (cellDirections[c] & (1 << k)) {
                ++n;
                table[n] = {TCellNr(c), TCellNr(c + directionStep[k]), TCellNr(c + 2 * directionStep[k])};
            }
        }
    }
    return table;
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
    void buildJumpTable();
    [[nodiscard]] TDirection jumpDirection(TJumpNr jumpNr) const;
    [[nodiscard]] const TJump& jump(TJumpNr jumpNr) const {
        assert(jumpNr >= 1 && jumpNr <= jumpCount);
        return s.jumpTable[jumpNr];
    }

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

private:
    EngineEffects* fx;
    EngineState s;
};

}  // namespace sol
