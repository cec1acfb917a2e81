// The search trusts its input in its inner loop: the record's jump numbers
// index its tables, the move number its frames, the cell histories grow by
// one entry per move. So each call first makes sure that the state it is
// handed is one that play can reach.
#pragma once

#include "engine/engine.h"

namespace sol {

// True when `s` is sound for the search: moveNr, firstFreeMove and lastMove
// in range, the board the start position with moves 1..moveNr - 1 of the
// record applied (each a legal jump where it comes), the class counts and
// cell histories those of that record. Otherwise says on stderr, in one
// line, what is wrong, and returns false.
[[nodiscard]] bool searchInputSound(const EngineState& s);

}  // namespace sol
