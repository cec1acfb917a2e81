// Whether GO can finish from a game's current position, asked without
// touching the game or GO's own resumable search: the search runs on a
// copy of the game in which every move played so far is given, as GO keeps
// them after play. The P-filter counts the given moves too, so a position
// the true game wins may still leave GO without a solution.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace sol {

class WinnableTable;

enum class GoOutcome : std::uint8_t {
    finishes,        // GO finds a solution
    needsFilterOff,  // only with the P-filter off does GO find one
    ruleStops,       // not even then: the class rule keeps GO from the centre
};

// GO started from here with the P-filter as given. `then`, when not 0, is
// a jump played first as a hand move; it must be legal here. The table of
// winnable positions (null: none) makes the answer quick.
[[nodiscard]] GoOutcome goOutcome(const Engine& engine, bool filter, const WinnableTable* winnable, TJumpNr then = 0);

}  // namespace sol
