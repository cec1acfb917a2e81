// What redo can play again in play mode: the jumps taken back by BACK, U or
// Ctrl+Z, the last one taken back on top. Anything else that changes the
// record empties it.
#pragma once

#include <array>
#include <cassert>

#include "engine/engine.h"

namespace sol {

class RedoList {
public:
    // A take-back empties at most one move slot, and only a new move fills
    // one without emptying the list, so it never holds more than the slots.
    void push(TJumpNr jumpNr) {
        assert(count < moveSlots && isJumpNr(jumpNr));
        jumps[std::size_t(count++)] = jumpNr;
    }
    // The last jump taken back, which is the next to play again; 0 for none.
    [[nodiscard]] TJumpNr top() const { return count > 0 ? jumps[std::size_t(count - 1)] : TJumpNr(0); }
    void pop() {
        if (count > 0) --count;
    }
    void clear() { count = 0; }
    [[nodiscard]] int size() const { return count; }

private:
    std::array<TJumpNr, moveSlots> jumps = {};
    int count = 0;
};

}  // namespace sol
