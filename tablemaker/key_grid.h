// Positions as the sweeps hold them: grid words (engine/board_symmetry.h),
// whose eight images take a few shifts each, made from cells or from the
// keys a table lists (one bit per hole, in increasing cell number).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/board.h"
#include "engine/board_symmetry.h"

namespace sol::keygrid {

using Bits = std::uint64_t;

constexpr Bits gridBit(int cell) { return symmetry::toGrid(Bits{1} << cell); }

// The grid bit of each bit of a key.
inline constexpr std::array<Bits, holeCount> keyBits = [] {
    std::array<Bits, holeCount> bits = {};
    for (int c = 1, i = 0; c <= cellCount; ++c)
        if (isHole(c)) bits[std::size_t(i++)] = gridBit(c);
    return bits;
}();

constexpr Bits gridOfKey(Bits key) {
    Bits g = 0;
    for (; key != 0; key &= key - 1) g |= keyBits[std::size_t(std::countr_zero(key))];
    return g;
}

}  // namespace sol::keygrid
