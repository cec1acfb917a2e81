// Questions about fewest moves, answered from the table of fewest moves.
// A move is a chain of jumps by one ball. `chainCell` is where the jump
// just played ended (0 for none): jumps from it continue that move and add
// no new one.
#pragma once

#include "engine/engine.h"
#include "tables/fewest_table.h"

namespace sol {

// The fewest moves of a finish from the position: 0 when it is won or
// only the move under way is left to finish, -1 when it is lost (or the
// table is not loaded).
[[nodiscard]] int fewestFinish(const TBallMap& balls, int chainCell, const FewestTable& table);

// The fewest moves of a finish that starts with the jump: the jump costs
// one unless it continues the move under way, and its own chain may go on
// at no cost. -1 when the jump is not legal or loses the game.
[[nodiscard]] int fewestAfterJump(const TBallMap& balls, int chainCell, TJumpNr jump, const FewestTable& table);

// The jumps that start a shortest finish: those continuing the move under
// way first, then the others, each in jump-number order.
[[nodiscard]] TJumpList shortestJumps(const TBallMap& balls, int chainCell, const FewestTable& table);

// One shortest finish, the first in jump-number order (at each jump the
// lowest number that still allows a shortest finish); empty when the
// position is won or lost.
[[nodiscard]] TJumpList fewestFinishPath(const TBallMap& balls, int chainCell, const FewestTable& table);

}  // namespace sol
