// The tests' way to states that play does not leave, through the engine's
// public operations: a state edited in place (a damaged record, a board set
// cell by cell), and a record whose moves are not given (as a search or a
// replay leaves it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/engine.h"

namespace sol::test {

// The engine's state changed by `edit`, which gets a copy of it; the copy
// then replaces the state. Nothing is shown.
template <class Edit>
void editState(Engine& e, Edit&& edit) {
    EngineState s = e.state();
    edit(s);
    e.restoreState(s);
}

// A jump added to the record as a hand move adds it, without making it
// given. It must be legal.
inline void recordJump(Engine& e, int fromCell, int toCell) {
    const std::uint8_t firstFree = e.state().listState.firstFreeMove;
    if (e.playHandMove(fromCell, toCell) == THandMove::rejected) {
        ADD_FAILURE() << "jump " << fromCell << "-" << toCell << " cannot be played";
        return;
    }
    editState(e, [firstFree](EngineState& s) { s.listState.firstFreeMove = firstFree; });
}
inline void recordJump(Engine& e, TJumpNr j) { recordJump(e, Engine::jump(j).from, Engine::jump(j).to); }

}  // namespace sol::test
