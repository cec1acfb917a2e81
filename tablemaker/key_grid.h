// Positions as the sweeps hold them: grid words (engine/board_symmetry.h),
// whose eight images take a few shifts each, made from cells or from the
// keys a table lists (one bit per hole, in increasing cell number).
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
#include "tables/winnable_format.h"

namespace sol::keygrid {

using Bits = std::uint64_t;

constexpr Bits gridBit(int cell) { return symmetry::toGrid(Bits{1} << cell); }

inline constexpr Bits holeGrid = symmetry::toGrid(holeBits);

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

// The keys (one bit per hole) of a ball count's ranks, in increasing
// order as a table lists them. Decoding each rank from the top costs some
// fifty steps; a rank a little above the one before changes only the
// lowest bits of its key, so only those are decoded again.
inline std::vector<Bits> keysOfRanks(const std::vector<std::uint32_t>& ranks, int balls) {
    using winnable::binomials;
    std::vector<Bits> keys(ranks.size());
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
    return keys;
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
inline Bits smallestAfter(const Images& images, const Images& jump) {
    Bits least = images[0] ^ jump[0];
    for (std::size_t k = 1; k < 8; ++k) least = std::min(least, images[k] ^ jump[k]);
    return least;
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

}  // namespace sol::keygrid
