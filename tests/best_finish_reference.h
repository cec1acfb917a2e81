// What the tests of the best finish judge it by: a plain exhaustive search
// that knows nothing of the table or the exact search (no symmetry, no
// pruning), and positions reached by random games.
#pragma once

#include <bit>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/board.h"
#include "engine/jump_table.h"
#include "tables/best_finish_table.h"
#include "tests/position_bits.h"

namespace sol::test {

inline bool fits(Bits occ, const TJump& j) { return (occ & jumpCells(j)) == (bit(j.from) | bit(j.over)); }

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
    BestFinish of(Bits occ) {
        if (const auto it = known.find(occ); it != known.end()) return it->second;
        BestFinish best{true, std::popcount(occ), std::popcount(occ) == 1 ? occ : 0};
        bool first = true;
        for (int j : legal(occ)) {
            const BestFinish after = of(occ ^ jumpCells(jumpTable[j]));
            if (first || after.balls < best.balls)
                best = after;
            else if (after.balls == best.balls)
                best.holes |= after.holes;
            first = false;
        }
        return known[occ] = best;
    }

private:
    std::unordered_map<Bits, BestFinish> known;
};

inline std::string describe(Bits occ) {
    std::string s;
    for (int c = 1; c <= cellCount; ++c)
        if (occ & bit(c)) s += std::to_string(c) + " ";
    return s;
}

}  // namespace sol::test
