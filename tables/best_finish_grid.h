// Positions as grid words (engine/board_symmetry.h: eight bits a row), as
// the best finish works on them: the table keeps the edge holes of a
// one-ball finish in the orientation of a key, so it needs to know which
// image is the key and the way back from it; the exact search and the sweep
// also jump on grid words. What the engine has (the images, a cell's image)
// is taken from there.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/board_symmetry.h"
#include "engine/jump_table.h"
#include "tables/winnable_table.h"

namespace sol::bestfinish {

using Bits = std::uint64_t;

constexpr Bits gridBit(int cell) { return symmetry::toGrid(Bits{1} << cell); }

// A grid word back in cells: bit n = cell n.
inline Bits cellsOfGrid(Bits g) {
    Bits occ = 0;
    for (; g != 0; g &= g - 1) {
        const int b = std::countr_zero(g);
        occ |= Bits{1} << (boardSide * (b / 8) + b % 8 + 1);
    }
    return occ;
}

inline constexpr Bits holeGrid = symmetry::toGrid(holeBits);

// The jumps on grid words, by the grid bit of their starting cell.
struct GridJump {
    Bits cells, over;  // from | over | to; from | over must hold balls
};
struct CellJumps {
    std::array<GridJump, 4> list = {};
    int count = 0;
};
constexpr std::array<CellJumps, 64> makeCellJumps() {
    std::array<CellJumps, 64> byCell = {};
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        CellJumps& c = byCell[std::size_t(std::countr_zero(gridBit(jp.from)))];
        c.list[std::size_t(c.count++)] = {gridBit(jp.from) | gridBit(jp.over) | gridBit(jp.to),
                                          gridBit(jp.from) | gridBit(jp.over)};
    }
    return byCell;
}
inline constexpr auto cellJumps = makeCellJumps();

constexpr bool fits(Bits g, const GridJump& j) { return (g & j.cells) == j.over; }

// The image that undoes image k.
constexpr std::array<int, 8> makeInverseImages() {
    std::array<int, 8> inverse = {};
    const Bits probe = gridBit(3) | gridBit(11) | gridBit(15) | gridBit(24);  // no symmetry of its own
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 8; ++i)
            if (symmetry::image(symmetry::image(probe, k), i) == probe) inverse[std::size_t(k)] = i;
    return inverse;
}
inline constexpr auto inverseImage = makeInverseImages();
static_assert(symmetry::image(symmetry::image(gridBit(10), 5), inverseImage[5]) == gridBit(10));

// The smallest of the eight images of g (symmetry::smallestImage), and
// which image it is.
struct KeyImage {
    Bits key;
    int k;
};
inline KeyImage smallestImageOf(Bits g) {
    const std::array<Bits, 8> all = symmetry::images(g);
    KeyImage best = {all[0], 0};
    for (int k = 1; k < 8; ++k)
        if (all[std::size_t(k)] < best.key) best = {all[std::size_t(k)], k};
    return best;
}

}  // namespace sol::bestfinish
