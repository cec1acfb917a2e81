// The trainer's questions about the engine's current game, answered from
// the table of winnable positions on the true game: every legal jump
// counts, also one that the class rule refuses. A table that is not loaded
// knows no winnable position.
#pragma once

#include <array>

#include "engine/engine.h"
#include "engine/jump_table.h"
#include "tables/fewest_table.h"
#include "tables/winnable_table.h"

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

// The class rule on the position after a jump: refused when no class-1
// ball would be left or class 2 would fall below class 3.
[[nodiscard]] bool classRuleRefuses(const TBallMap& balls, const TJump& jump);

// Every legal jump of a position and what it leads to.
struct JumpVerdict {
    TJumpNr jump = 0;
    bool winnable = false;      // the true game can still be won after it
    bool classRefused = false;  // the class rule refuses it: GO never plays it
    // GO's rules finish after it: it leaves one ball in the centre, or the
    // search started after it finds a solution.
    bool goFinishes = false;
};
struct JumpVerdicts {
    std::array<JumpVerdict, jumpCount> list = {};
    int count = 0;  // legal jumps, in jump-number order
};
[[nodiscard]] JumpVerdicts judgeLegalJumps(const WinnableTable& table, const TBallMap& balls);

}  // namespace sol
