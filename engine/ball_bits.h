// A position as one word, bit n = cell n, and the conversions between it
// and a ball map. The search, the tables and the trainer work on words; play
// keeps ball maps. Every conversion in the program is one of these.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "engine/board.h"

namespace sol {

using TBallBits = std::uint64_t;  // bit n = cell n; only holes are ever set

constexpr TBallBits cellBit(int cell) { return TBallBits{1} << cell; }

inline constexpr TBallBits centreBit = cellBit(centreCell);

// The balls of a ball map as a word; a ball on a cell that is no hole does
// not count.
constexpr TBallBits ballBitsOf(const TBallMap& balls) {
    TBallBits occ = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && isHole(c)) occ |= cellBit(c);
    return occ;
}

// The word of a list of cells.
constexpr TBallBits ballBitsOf(std::initializer_list<int> cells) {
    TBallBits occ = 0;
    for (const int c : cells) occ |= cellBit(c);
    return occ;
}

// A word as a ball map: bit n gives cell n a ball.
constexpr TBallMap ballMapOf(TBallBits occ) {
    TBallMap balls = {};
    for (int c = 1; c <= cellCount; ++c) balls[c] = std::uint8_t((occ >> c) & 1);
    return balls;
}

// Every hole of the board.
inline constexpr TBallBits holeBits = [] {
    TBallBits b = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (isHole(c)) b |= cellBit(c);
    return b;
}();

static_assert(std::popcount(holeBits) == holeCount);

// One ball, in the centre: where every solution ends.
constexpr bool oneBallInCentre(TBallBits occ) { return occ == centreBit; }
constexpr bool oneBallInCentre(const TBallMap& balls) { return oneBallInCentre(ballBitsOf(balls)); }

}  // namespace sol
