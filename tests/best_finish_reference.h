// What the tests of the best finish judge it by: a plain exhaustive search
// that knows nothing of the table or the exact search (no symmetry, no
// pruning), and positions reached by random games.
#pragma once

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/jump_table.h"
#include "tables/best_finish_table.h"
#include "tests/position_bits.h"

namespace sol::test {

inline std::vector<int> legal(Bits occ) {
    std::vector<int> jumps;
    for (int j = 1; j <= jumpCount; ++j)
        if (fits(occ, jumpTable[j])) jumps.push_back(j);
    return jumps;
}

// `count` random jumps from occ, fewer when none is left.
inline Bits playRandom(Bits occ, int count, std::mt19937& rng) {
    for (int k = 0; k < count; ++k) {
        const std::vector<int> jumps = legal(occ);
        if (jumps.empty()) break;
        occ ^= jumpCells(jumpTable[jumps[rng() % jumps.size()]]);
    }
    return occ;
}

// Every sequence of jumps, each position once.
class ExhaustiveFinish {
public:
    BestFinish of(Bits occ);

private:
    // An open-addressing map of the positions met: a node per position
    // made the tests spend most of their time in the allocator.
    struct Slot {
        Bits occ = empty;
        BestFinish best;
    };
    static constexpr Bits empty = ~Bits{0};  // no position has every bit
    Slot& slotOf(Bits occ);
    std::vector<Slot> slots = std::vector<Slot>(1 << 16);
    std::size_t used = 0;
};

inline std::string describe(Bits occ) {
    std::string s;
    for (int c = 1; c <= cellCount; ++c)
        if (occ & bit(c)) s += std::to_string(c) + " ";
    return s;
}

}  // namespace sol::test
