// The trainer's questions, answered from the table of winnable positions.
#include "engine/engine.h"
#include "engine/winnable_table.h"

namespace sol {

bool Engine::winnableNow(const WinnableTable& table) const { return table.winnable(ballBitsOf(s.balls)); }

TJumpList Engine::winningJumps(const WinnableTable& table) const {
    TJumpList winning;
    const TJumpList legal = legalJumps();
    for (int k = 0; k < legal.count; ++k) {
        const TJump& j = jump(legal.jumps[k]);
        TBallMap after = s.balls;
        applyJump(after, j);
        if (table.winnable(ballBitsOf(after))) winning.jumps[std::size_t(winning.count++)] = legal.jumps[k];
    }
    return winning;
}

int Engine::movesBackToWinnable(const WinnableTable& table) const {
    TBallMap balls = s.balls;
    for (int back = 0, m = s.listState.moveNr - 1;; ++back, --m) {
        if (table.winnable(ballBitsOf(balls))) return back;
        // A record read from outside may hold a bad jump number: nothing
        // before it is trusted.
        if (m < 1 || s.moveList[m] < 1 || s.moveList[m] > jumpCount) return -1;
        undoJump(balls, jump(s.moveList[m]));
    }
}

bool Engine::lastMoveLostTheGame(const WinnableTable& table) const {
    const int m = s.listState.moveNr - 1;
    if (m < 1 || !table.loaded() || winnableNow(table)) return false;
    TBallMap before = s.balls;
    undoJump(before, jump(s.moveList[m]));
    return table.winnable(ballBitsOf(before));
}

}  // namespace sol
