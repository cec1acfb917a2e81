// Moves as a player counts them: a chain of one or more consecutive jumps
// by the same ball is one move. A jump continues the chain of the jump just
// played when it starts where that jump ended.
#pragma once

#include "engine/engine.h"
#include "engine/jump_table.h"

namespace sol {

[[nodiscard]] constexpr bool continuesChain(TJumpNr previous, TJumpNr next) {
    return isJumpNr(previous) && isJumpNr(next) && jumpTable[next].from == jumpTable[previous].to;
}

// The moves in a sequence of jumps: one per jump that does not continue
// the one before it.
[[nodiscard]] constexpr int movesIn(const TJumpNr* jumps, int count) {
    int moves = 0;
    for (int k = 0; k < count; ++k)
        if (k == 0 || !continuesChain(jumps[k - 1], jumps[k])) ++moves;
    return moves;
}

// The cell where the jump of record slot `slot` ended, 0 for none.
[[nodiscard]] inline int chainCellAfter(const EngineState& s, int slot) {
    if (slot < 1 || slot > moveSlots || !isJumpNr(s.moveList[slot])) return 0;
    return jumpTable[s.moveList[slot]].to;
}

// The cell where the last applied jump ended (its ball may go on at no
// cost), 0 when no jump has been applied.
[[nodiscard]] inline int chainCellOf(const Engine& engine) {
    return chainCellAfter(engine.state(), engine.state().listState.moveNr - 1);
}

}  // namespace sol
