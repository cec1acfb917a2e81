#include "engine/engine.h"

#include <algorithm>

namespace sol {

// ---------------------------------------------------------------- board

void Engine::loadGameRow(int row, std::uint8_t rowBits) {
    assert(row >= 1 && row <= boardSide);
    for (int column = 1; column <= boardSide; ++column)
        s.startBalls[cellOf(row, column)] = (rowBits & columnBit(column)) ? 1 : 0;
}

void Engine::loadPresetGame(int gameNr) {
    assert(gameNr >= 1 && gameNr <= presetGameCount);
    for (int row = 1; row <= boardSide; ++row) loadGameRow(row, gameRows[gameNr][row]);
}

void Engine::loadDefaultGame() {
    loadPresetGame(defaultGameNr);
    newGame();
}

std::uint8_t Engine::countBalls() const {
    int n = 0;
    for (int c = 1; c <= cellCount; ++c) n += s.balls[c] == 1;
    return std::uint8_t(n);
}

void Engine::recountClasses() {
    auto& count = s.listState.classCount;
    count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (s.balls[c] == 1 && cellClass[c] != 0) ++count[cellClass[c]];
}

void Engine::adjustClassCount(int cell, int delta) {
    assert(cell >= 1 && cell <= cellCount && (delta == 1 || delta == -1));
    if (cellClass[cell] != 0) s.listState.classCount[cellClass[cell]] += std::uint8_t(delta);
}

bool Engine::centreParityOk() const {
    std::uint8_t x = parityLabel[centreCell];
    for (int c = 1; c <= cellCount; ++c)
        if (s.balls[c] == 1) x ^= parityLabel[c];
    return x == 0;
}

// ---------------------------------------------------------------- jumps

void Engine::playJump(TJumpNr jumpNr) {
    const TJump& j = jump(jumpNr);
    assert(jumpFits(s.balls, j));
    applyJump(s.balls, j);
    adjustClassCount(j.over, -1);
    pushCellHistory(jumpNr, s.listState.moveNr);
}

void Engine::takeBackJump(TJumpNr jumpNr) {
    const TJump& j = jump(jumpNr);
    undoJump(s.balls, j);
    popCellHistory(jumpNr);
    adjustClassCount(j.over, +1);
}

// ---------------------------------------------------------------- history

void Engine::clearCellHistory() {
    s.cellHistory = {};
    s.cellHistoryLen = {};
}

void Engine::pushCellHistory(TJumpNr jumpNr, std::uint8_t moveNr) {
    const TJump& j = jump(jumpNr);
    for (TCellNr cell : {j.from, j.over, j.to}) {
        assert(s.cellHistoryLen[cell] < historyDepth);
        s.cellHistory[cell][++s.cellHistoryLen[cell]] = moveNr;
    }
}

void Engine::popCellHistory(TJumpNr jumpNr) {
    const TJump& j = jump(jumpNr);
    for (TCellNr cell : {j.from, j.over, j.to}) {
        assert(s.cellHistoryLen[cell] > 0);
        --s.cellHistoryLen[cell];  // the entry stays; only the depth counts
    }
}

std::uint8_t Engine::latestMoveAt(TJumpNr jumpNr) const {
    const TJump& j = jump(jumpNr);
    auto top = [this](TCellNr cell) { return s.cellHistory[cell][s.cellHistoryLen[cell]]; };
    return std::max({top(j.from), top(j.over), top(j.to)});
}

// ---------------------------------------------------------------- play state

// Back to the start position; the record stays so it can be replayed.
void Engine::resetToStart() {
    s.balls = s.startBalls;
    fx->redrawBoard();
    s.listState.moveNr = 1;
    recountClasses();
    s.finishMove = countBalls();
    clearCellHistory();
}

// An empty board with an empty record. The old jump numbers stay in
// moveList: nothing reads slots beyond lastMove.
void Engine::clearBoard() {
    s.balls = {};
    s.startBalls = {};
    s.cellHistoryLen = {};
    fx->redrawBoard();
    recountClasses();
    s.solutionCount = 0;
    s.listState.firstFreeMove = 1;
    s.listState.lastMove = 0;
    s.listState.moveNr = 1;
    fx->clearSolLabel();
}

void Engine::newGame() {
    for (int k = 1; k <= moveSlots; ++k) s.moveList[k] = 0;
    for (int row = 1; row <= listRows; ++row) fx->clearListRow(row);
    s.solutionCount = 0;
    resetToStart();
    s.listState.firstFreeMove = 1;
    s.listState.lastMove = 0;
    fx->clearSolLabel();
}

// Everything played so far becomes given: the search will keep it.
void Engine::enterPlay() {
    s.listState.firstFreeMove = s.listState.moveNr;
    fx->paintListRows();
    fx->endDrag();
    fx->showArrow(s.listState.moveNr);
}

void Engine::startReplay() {
    resetToStart();
    fx->showArrow(s.listState.moveNr);
}

// The position reached by replaying becomes the end of the record.
void Engine::leaveReplay() {
    auto& ls = s.listState;
    ls.lastMove = std::uint8_t(ls.moveNr - 1);
    if (ls.firstFreeMove > ls.moveNr) ls.firstFreeMove = ls.moveNr;
    for (int k = ls.moveNr; k <= moveSlots; ++k) s.moveList[k] = 0;
    fx->paintListRows();
}

// The current position becomes the start of a game without moves.
void Engine::enterPlace() {
    s.startBalls = s.balls;
    newGame();
    fx->paintListRow(s.listState.moveNr);
}

// A jump played by hand; the caller has checked that it is legal and that
// a move slot is free. Moves recorded after it are given up.
void Engine::applyHandJump(int fromCell, int toCell) {
    auto& ls = s.listState;
    assert(ls.moveNr >= 1 && ls.moveNr <= moveSlots);
    const TJumpNr jumpNr = jumpNrOf(fromCell, toCell);
    assert(jumpNr != 0);
    playJump(jumpNr);
    s.moveList[ls.moveNr] = jumpNr;
    ls.lastMove = ls.moveNr;
    fx->paintListRow(ls.moveNr);
    ++ls.moveNr;
    fx->paintListRow(ls.moveNr);
    fx->showArrow(ls.moveNr);
}

// ---------------------------------------------------------------- game files

void Engine::applyRecord(const TRecordedGame& game) {
    assert(game.lastMove <= moveSlots && game.firstFreeMove <= game.lastMove + 1);
    s.startBalls = game.startBalls;
    s.moveList = game.moveList;
    s.listState.firstFreeMove = game.firstFreeMove;
    s.listState.lastMove = game.lastMove;
    fx->paintListRows();
    resetToStart();
    fx->showArrow(1);
}

void Engine::stepToEndOfRecord() {
    TListState& ls = s.listState;
    for (; ls.moveNr <= ls.lastMove; ++ls.moveNr) playJump(s.moveList[ls.moveNr]);
}

}  // namespace sol
