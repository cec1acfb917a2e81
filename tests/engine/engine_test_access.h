// The tests' way into the engine past its operations: to build states that
// play cannot reach (a damaged record, a board set cell by cell), to make a
// record without making its moves given (as a search or a replay leaves
// it), and to reach the bookkeeping steps the operations are made of.
// Declared a friend by Engine; defined here only, for tests only.
#pragma once

#include "engine/engine.h"

namespace sol {

class EngineTestAccess {
public:
    static EngineState& state(Engine& e) { return e.s; }
    static void applyHandJump(Engine& e, int fromCell, int toCell) { e.applyHandJump(fromCell, toCell); }
    static void playJump(Engine& e, TJumpNr j) { e.playJump(j); }
    static void takeBackJump(Engine& e, TJumpNr j) { e.takeBackJump(j); }
    static void pushCellHistory(Engine& e, TJumpNr j, std::uint8_t moveNr) { e.pushCellHistory(j, moveNr); }
    static void popCellHistory(Engine& e, TJumpNr j) { e.popCellHistory(j); }
    static void recountClasses(Engine& e) { e.recountClasses(); }
    static void adjustClassCount(Engine& e, int cell, int delta) { e.adjustClassCount(cell, delta); }
    static void loadGameRow(Engine& e, int row, std::uint8_t rowBits) { e.loadGameRow(row, rowBits); }
};

namespace test {

// The engine's state, for writing.
inline EngineState& writable(Engine& e) { return EngineTestAccess::state(e); }

// A jump added to the record as a hand move adds it, without making it
// given.
inline void recordJump(Engine& e, int fromCell, int toCell) { EngineTestAccess::applyHandJump(e, fromCell, toCell); }
inline void recordJump(Engine& e, TJumpNr j) { recordJump(e, Engine::jump(j).from, Engine::jump(j).to); }

}  // namespace test
}  // namespace sol
