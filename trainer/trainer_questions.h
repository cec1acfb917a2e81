// The trainer's questions about the engine's current game, answered from
// the table of winnable positions on the true game: every legal jump
// counts, also one that the class rule refuses. A table that is not loaded
// knows no winnable position.
#pragma once

#include "engine/engine.h"
#include "trainer/fewest_table.h"
#include "trainer/winnable_table.h"

namespace sol {

// One ball is left, in the centre: nothing more to win.
[[nodiscard]] bool gameWon(const Engine& engine);
[[nodiscard]] bool winnableNow(const Engine& engine, const WinnableTable& table);
// The legal jumps after which the game can still be won.
[[nodiscard]] TJumpList winningJumps(const Engine& engine, const WinnableTable& table);
// How many of the moves before the cursor must be taken back to reach the
// last winnable position: 0 when this one is, -1 when neither any earlier
// position nor the start is.
[[nodiscard]] int movesBackToWinnable(const Engine& engine, const WinnableTable& table);
// The move just played turned a winnable position into a lost one.
[[nodiscard]] bool lastMoveLostTheGame(const Engine& engine, const WinnableTable& table);

// The fewest moves that finish the game from the position shown, the jump
// just played free to go on (see fewestFinish): -1 lost, 0 won.
[[nodiscard]] int fewestNow(const Engine& engine, const FewestTable& table);
// How many moves the jump just played added to the shortest way: 0 when it
// was on one, -1 when the position before it was lost already or the jump
// lost the game (or the table is not loaded).
[[nodiscard]] int movesLostByLastJump(const Engine& engine, const FewestTable& table);

}  // namespace sol
