// Positions as the sweeps hold them: grid words (engine/board_symmetry.h),
// whose eight images take a few shifts each, made from cells or from the
// keys a table lists (one bit per hole, in increasing cell number); and
// the jumps on them, with the images of each jump, so that the images of
// the position after a jump come from those before it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ball_bits.h"
#include "engine/board.h"
#include "engine/board_symmetry.h"
#include "engine/jump_table.h"
#include "memory/mapped_array.h"
#include "tables/winnable_format.h"

namespace sol::keygrid {

using Bits = std::uint64_t;

constexpr Bits gridBit(int cell) { return symmetry::toGrid(Bits{1} << cell); }

inline constexpr Bits holeGrid = symmetry::toGrid(holeBits);

// The grid word of a key: symmetry::packHoles undone, row by row.
constexpr Bits gridOfKey(Bits key) {
    return (key & 7) << 2 | ((key >> 3) & 7) << 10 | ((key >> 6) & 0x7F) << 16 | ((key >> 13) & 0x7F) << 24 |
           ((key >> 20) & 0x7F) << 32 | ((key >> 27) & 7) << 42 | ((key >> 30) & 7) << 50;
}
static_assert([] {
    int i = 0;
    for (int c = 1; c <= cellCount; ++c) {
        if (!isHole(c)) continue;
        const Bits key = Bits{1} << i++;
        if (gridOfKey(key) != gridBit(c) || symmetry::packHoles(gridBit(c)) != key) return false;
    }
    return i == holeCount;
}());

// The keys (one bit per hole) of a ball count's ranks, in increasing
// order as a table lists them. Decoding each rank from the top costs some
// fifty steps; a rank a little above the one before changes only the
// lowest bits of its key, so only those are decoded again.
inline void keysOfRanks(const std::vector<std::uint32_t>& ranks, int balls, MappedArray<Bits>& keys) {
    using winnable::binomials;
    keys.resizeForOverwrite(ranks.size());
    Bits key = 0;
    std::uint32_t rank = 0;
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        if (r == 0 || ranks[r] < rank) {
            key = winnable::keyOfRank(ranks[r], balls);
        } else {
            // The rank of the lowest j bits and where bit j + 1 is: the
            // bits above stay while the new low rank fits below that.
            const std::uint32_t step = ranks[r] - rank;
            std::uint32_t low = 0;
            Bits rest = key;
            int j = 0, above = balls > 0 ? std::countr_zero(rest) : holeCount;
            while (j < balls && low + step >= binomials[std::size_t(above)][std::size_t(j)]) {
                low += binomials[std::size_t(above)][std::size_t(j + 1)];
                rest &= rest - 1;
                above = ++j < balls ? std::countr_zero(rest) : holeCount;
            }
            // The lowest j bits again, below bit `above`, as keyOfRank does.
            std::uint32_t left = low + step;
            for (int i = j, n = above - 1; i >= 1; --i, --n) {
                while (binomials[std::size_t(n)][std::size_t(i)] > left) --n;
                rest |= Bits{1} << n;
                left -= binomials[std::size_t(n)][std::size_t(i)];
            }
            key = rest;
        }
        rank = ranks[r];
        keys[r] = key;
    }
}

// The eight images of a grid word, in the order of symmetry::images().
using Images = std::array<Bits, 8>;

// The images of each jump's three cells, by jump number. A jump flips the
// same three cells in every image, so the images of the position after it
// are those before it XOR these: eight XORs per jump instead of a
// transposition and three flips per position reached.
inline constexpr std::array<Images, jumpCount + 1> jumpImages = [] {
    std::array<Images, jumpCount + 1> images = {};
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        images[std::size_t(j)] = symmetry::images(gridBit(jp.from) | gridBit(jp.over) | gridBit(jp.to));
    }
    return images;
}();

// The smallest image of the position whose images are `images` after the
// jump whose images are `jump`: symmetry::smallestImage of it.
// Written out as a tree of pairs, so that the comparisons do not wait on
// each other.
inline Bits smallestAfter(const Images& images, const Images& jump) {
    const auto at = [&](std::size_t k) { return images[k] ^ jump[k]; };
    const Bits a = std::min(at(0), at(1)), b = std::min(at(2), at(3)), c = std::min(at(4), at(5)),
               d = std::min(at(6), at(7));
    return std::min(std::min(a, b), std::min(c, d));
}

// The jumps by the grid bit of their starting cell, up to four a cell.
struct CellJump {
    Bits cells, over;  // from | over | to; from | over must hold balls
    int to;            // the grid bit number of the landing cell
    int nr;            // the jump's number (jumpImages)
};
struct CellJumps {
    std::array<CellJump, 4> list = {};
    int count = 0;
};
inline constexpr std::array<CellJumps, 64> jumpsFrom = [] {
    std::array<CellJumps, 64> byCell = {};
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        CellJumps& c = byCell[std::size_t(std::countr_zero(gridBit(jp.from)))];
        c.list[std::size_t(c.count++)] = {gridBit(jp.from) | gridBit(jp.over) | gridBit(jp.to),
                                          gridBit(jp.from) | gridBit(jp.over), std::countr_zero(gridBit(jp.to)), j};
    }
    return byCell;
}();

constexpr bool fits(Bits g, const CellJump& j) { return (g & j.cells) == j.over; }

// Each jump's three cells and the grid bit number of its landing cell,
// by jump number.
inline constexpr std::array<Bits, jumpCount + 1> jumpCells = [] {
    std::array<Bits, jumpCount + 1> cells = {};
    for (int j = 1; j <= jumpCount; ++j)
        cells[std::size_t(j)] = gridBit(jumpTable[j].from) | gridBit(jumpTable[j].over) | gridBit(jumpTable[j].to);
    return cells;
}();
inline constexpr std::array<int, jumpCount + 1> jumpTo = [] {
    std::array<int, jumpCount + 1> to = {};
    for (int j = 1; j <= jumpCount; ++j) to[std::size_t(j)] = std::countr_zero(gridBit(jumpTable[j].to));
    return to;
}();

// The jumps of one direction: from grid bit x over x + step to x + 2 step.
struct Direction {
    int step = 0;
    Bits from = 0;                         // the starting bits of its jumps
    std::array<std::uint8_t, 64> nr = {};  // the jump's number by starting bit
};
inline constexpr std::array<Direction, 4> directions = [] {
    std::array<Direction, 4> dirs = {};
    // Right, up, left, down: a row is eight bits of a grid word.
    constexpr std::array<int, 4> steps = {+1, -8, -1, +8};
    for (std::size_t d = 0; d < dirs.size(); ++d) dirs[d].step = steps[d];
    for (int j = 1; j <= jumpCount; ++j) {
        const int from = std::countr_zero(gridBit(jumpTable[j].from)), to = jumpTo[std::size_t(j)];
        for (Direction& d : dirs)
            if (to - from == 2 * d.step) {
                d.from |= Bits{1} << from;
                d.nr[std::size_t(from)] = std::uint8_t(j);
            }
    }
    return dirs;
}();

// Bit x of the result: bit x + s of v.
constexpr Bits ahead(Bits v, int s) { return s > 0 ? v >> s : v << -s; }

// Calls f(jump number) for each jump g allows: balls on its first two
// cells, the third empty. A direction's jumps are found all at once by
// shifts, so that no branch waits on each jump that does not fit.
template <class F>
constexpr void forEachJump(Bits g, F&& f) {
    for (const Direction& d : directions)
        for (Bits m = g & ahead(g, d.step) & ahead(~g, 2 * d.step) & d.from; m != 0; m &= m - 1)
            f(int(d.nr[std::size_t(std::countr_zero(m))]));
}

// Calls f(jump number) for each jump that could have led to g: a ball on
// its landing cell, the other two empty.
template <class F>
constexpr void forEachJumpInto(Bits g, F&& f) {
    for (const Direction& d : directions)
        for (Bits m = ~g & ahead(~g, d.step) & ahead(g, 2 * d.step) & d.from; m != 0; m &= m - 1)
            f(int(d.nr[std::size_t(std::countr_zero(m))]));
}

static_assert(std::popcount(directions[0].from) + std::popcount(directions[1].from) +
                  std::popcount(directions[2].from) + std::popcount(directions[3].from) ==
              jumpCount);
// Each jump is found on the balls it needs, and played backwards on the
// ball it leaves.
static_assert([] {
    for (int j = 1; j <= jumpCount; ++j) {
        bool forwards = false, backwards = false;
        forEachJump(gridBit(jumpTable[j].from) | gridBit(jumpTable[j].over), [&](int k) { forwards |= k == j; });
        forEachJumpInto(gridBit(jumpTable[j].to), [&](int k) { backwards |= k == j; });
        if (!forwards || !backwards) return false;
    }
    return true;
}());

}  // namespace sol::keygrid
