// The game engine: jump table, position, move record and play state, with
// every operation that changes them. No toolkit types cross this header.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "engine/board.h"
#include "engine/effects.h"
#include "engine/jump_table.h"

namespace sol {

class MessagePump;
struct SearchStats;

inline constexpr int moveSlots = 31;            // a full game removes 31 of 32 balls
inline constexpr int listRows = moveSlots + 1;  // row 32 only shows the end marker
inline constexpr int historyDepth = 30;         // moves that can touch one cell

using TMoveList = std::array<TJumpNr, moveSlots + 1>;  // slot 0 unused

// The play-state record: the position in the record, the marker row, the
// animation's direction and the class counters.
struct TListState {
    std::uint8_t moveNr = 0;         // next move slot; moves 1..moveNr-1 are applied
    std::uint8_t arrowRow = 0;       // list row showing the marker, 0 = none (the panel's)
    std::uint8_t firstFreeMove = 0;  // moves before it are given and kept by the search
    std::uint8_t lastMove = 0;       // length of the record
    std::uint8_t backward = 0;       // running animation: 0 forward, 1 back
    TClassCounts classCount = {};    // balls per class 1..3; slot 0 unused
    std::uint8_t sliding = 0;        // 1 while the animated ball is in flight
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

// The first slot of a ball map that holds neither 0 nor a ball on a hole,
// -1 when every slot is sound.
[[nodiscard]] int firstUnsoundCell(const TBallMap& balls);

// Whether moves 1..moveCount of a record, played from its start position,
// are what play can make: the start position sound, every move a jump
// number 1..76 and, all numbers being in range, each jump fitting where it
// comes. Game files and the search's guard both ask this.
enum class TPlayFault : std::uint8_t { none, unsoundStart, jumpOutOfRange, jumpDoesNotFit };
struct TPlayCheck {
    TPlayFault fault = TPlayFault::none;
    int at = 0;             // the slot of the start position, or the move
    TBallMap reached = {};  // the position after all the moves, when sound
};
[[nodiscard]] TPlayCheck checkPlayedMoves(const TBallMap& start, const TMoveList& moves, int moveCount);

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

// What a move played by hand came to.
enum class THandMove : std::uint8_t { rejected, played, solved };

class EngineTestAccess;  // tests/engine/engine_test_access.h; no other code may define it

// The engine owns every rule of play. Outside code reads the state as
// const and changes it only through the operations below; each one makes
// the whole change and reports what the screen must show through the
// effects interface.
class Engine {
public:
    explicit Engine(EngineEffects& effects) : fx(&effects) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] const EngineState& state() const { return s; }

    // Board and catalogue.
    void loadPresetGame(int gameNr);
    void loadDefaultGame();
    [[nodiscard]] std::uint8_t countBalls() const;
    [[nodiscard]] bool centreParityOk() const;

    // Jump table.
    [[nodiscard]] TDirection jumpDirection(TJumpNr jumpNr) const { return directionOf(jump(jumpNr)); }
    [[nodiscard]] static const TJump& jump(TJumpNr jumpNr) {
        assert(jumpNr >= 1 && jumpNr <= jumpCount);
        return jumpTable[jumpNr];
    }

    // The one legality test: a ball on the jump's first two cells and none
    // on the third, in the current position.
    [[nodiscard]] bool jumpLegal(TJumpNr jumpNr) const { return jumpFits(s.balls, jump(jumpNr)); }
    // The catalogue jump from one cell to another that is legal now, or 0.
    [[nodiscard]] TJumpNr legalJumpBetween(int fromCell, int toCell) const;
    // The move just played leaves one ball, in the centre.
    [[nodiscard]] bool solved() const { return s.listState.moveNr == s.finishMove && s.balls[centreCell] == 1; }
    // The number of the latest applied move that touched one of the jump's
    // cells, 0 for none: the search's filter reads it.
    [[nodiscard]] std::uint8_t latestMoveAt(TJumpNr jumpNr) const;

    // Play state.
    void resetToStart();
    void clearBoard();
    void newGame();
    void enterPlay();
    void startReplay();
    void leaveReplay();
    void enterPlace();
    // Entering search mode: the cursor goes after the record, finishMove is
    // set from the current position, the print queue is emptied and a
    // position that fails the centre parity test is warned about.
    void prepareSearch();

    // A jump played by hand, from one hole to another: refused unless it
    // is a legal jump and a move slot is free; otherwise it becomes a given
    // move, later moves of the record are given up, and the end test says
    // whether it solved the game.
    THandMove playHandMove(int fromCell, int toCell);
    // BACK in play mode: the last move is taken back and leaves the list,
    // the ones before it all become given. The jump taken back, for the
    // view to animate, or 0 when there was none.
    TJumpNr takeBackLastMove();
    // Replay: the next recorded move played, or the last played one taken
    // back; the record stays. The jump to animate, or 0 when there is no
    // move to step over (or the record holds one that does not fit).
    TJumpNr replayStep();
    TJumpNr replayBack();
    // The record after the cursor becomes `jumps` (legal one after the other
    // from the position shown; as many as the free slots take). The moves
    // before the cursor stay, all given; the board and the cursor stay, so
    // the next replay step plays jumps[0].
    void setRecordAfterCursor(const TJumpNr* jumps, int count);
    // Place mode: a hole gets a ball or loses one, in the position and in
    // the start position alike.
    void togglePlacedBall(int cell);

    // Search mode.
    // A solution found by the search: the new count, shown in the label.
    std::int32_t countFoundSolution() { return ++s.solutionCount; }
    void setPFilter(bool on) { s.pFilter = on; }
    // Read by a running search right after its next message pump; a run
    // that starts later clears it.
    void requestPause() { s.pauseRequest = 1; }

    // Kept here for the panel and the animation; they mean nothing to play.
    void setArrowRow(int row) { s.listState.arrowRow = std::uint8_t(row); }
    void setSliding(bool on) { s.listState.sliding = on ? 1 : 0; }

    // A game read from a file becomes the current game at its first move:
    // the list is shown, the board goes back to the start position and the
    // marker to row 1. The game must have been checked (its moves legal);
    // choosing the mode is the caller's.
    void applyRecord(const TRecordedGame& game);
    // The current game as a file holds it: all 31 move slots as they stand.
    [[nodiscard]] TRecordedGame makeRecord() const;
    // Plays the recorded moves from moveNr to the end of the record, as
    // replay steps do, without animation.
    void stepToEndOfRecord();

private:
    friend class SolutionSearch;
    friend TSearchResult referenceSearchSolution(Engine&, const MessagePump&, SearchStats*);
    friend class EngineTestAccess;

    void loadGameRow(int row, std::uint8_t rowBits);
    void recountClasses();
    void adjustClassCount(int cell, int delta);

    // Playing one jump as move moveNr, and taking it back: the balls, the
    // class counters and the cell history. The record and the cursor are
    // the caller's. The jump must fit the board.
    void playJump(TJumpNr jumpNr);
    void takeBackJump(TJumpNr jumpNr);

    void clearCellHistory();
    void pushCellHistory(TJumpNr jumpNr, std::uint8_t moveNr);
    void popCellHistory(TJumpNr jumpNr);

    // A legal jump as move moveNr, with a free slot; see playHandMove.
    void applyHandJump(int fromCell, int toCell);

    EngineEffects* fx;
    EngineState s;
};

}  // namespace sol
