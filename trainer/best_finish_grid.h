// Positions as grid words (board_symmetry.h: eight bits a row), whose eight
// images take a few shifts each, for the search and the sweep of best
// finishes: the jumps by starting bit, which image is a position's key and
// the way back from it, and the class that tells where one ball can end.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/board_symmetry.h"
#include "engine/jump_table.h"

namespace sol::bestfinish {

using Bits = std::uint64_t;

constexpr Bits gridBit(int cell) { return symmetry::toGrid(Bits{1} << cell); }
constexpr int cellOfGridBit(int b) { return boardSide * (b / 8) + b % 8 + 1; }

inline Bits cellsOfGrid(Bits g) {
    Bits occ = 0;
    for (; g != 0; g &= g - 1) occ |= Bits{1} << cellOfGridBit(std::countr_zero(g));
    return occ;
}

constexpr Bits makeHoleBits() {
    Bits occ = 0;
    for (int c = 1; c <= cellCount; ++c)
        if (isHole(c)) occ |= Bits{1} << c;
    return occ;
}
inline constexpr Bits holeBits = makeHoleBits();  // bit n = cell n
inline constexpr Bits holeGrid = symmetry::toGrid(holeBits);

struct GridJump {
    Bits cells, over;  // from | over | to; from | over must hold balls
};
struct CellJumps {
    std::array<GridJump, 4> list = {};
    int count = 0;
};
// By the grid bit of the starting cell.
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

// Which of the eight images of g is the smallest, and that image.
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

// A jump changes the parity of the balls on each of the three diagonals
// (r + c mod 3) together, and the same for the antidiagonals (r - c mod
// 3): the parities taken in pairs give four bits that no jump changes. A
// lone ball can end only on a hole of the same four bits.
constexpr std::array<Bits, 6> makeDiagonals() {
    std::array<Bits, 6> d = {};
    for (int r = 0; r < boardSide; ++r)
        for (int c = 0; c < boardSide; ++c) {
            const Bits bit = Bits{1} << (8 * r + c);
            d[std::size_t((r + c) % 3)] |= bit;
            d[std::size_t(3 + (r - c + 9) % 3)] |= bit;
        }
    return d;
}
inline constexpr auto diagonals = makeDiagonals();

constexpr int classOf(Bits g) {
    const auto p = [&](int i) { return std::popcount(g & diagonals[std::size_t(i)]) & 1; };
    return (p(0) ^ p(1)) | (p(1) ^ p(2)) << 1 | (p(3) ^ p(4)) << 2 | (p(4) ^ p(5)) << 3;
}

// The holes a lone ball can end on, by class.
constexpr std::array<Bits, 16> makeEndHoles() {
    std::array<Bits, 16> ends = {};
    for (int c = 1; c <= cellCount; ++c)
        if (isHole(c)) ends[std::size_t(classOf(gridBit(c)))] |= gridBit(c);
    return ends;
}
inline constexpr auto endHoles = makeEndHoles();
static_assert(endHoles[std::size_t(classOf(gridBit(centreCell)))] ==
              (gridBit(4) | gridBit(22) | gridBit(centreCell) | gridBit(28) | gridBit(46)));

}  // namespace sol::bestfinish
