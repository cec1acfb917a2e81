// The eight mirror and rotation images of a position, and one key shared
// by all eight. What lies below a position without the P-filter (whether
// it has a solution, how many) is the same for all its images, because
// each image maps the centre to itself, every hole to a hole of the same
// class and the set of jumps onto itself (checked below at compile time).
// The jump numbering is not kept, so nothing that depends on it may share.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/board.h"
#include "engine/engine.h"

namespace sol::symmetry {

using Bits = std::uint64_t;  // bit n = cell n

// The grid with eight bits per row: row r (0..6) in byte r, column c
// (0..6) in bit c of it. Flips and the transposition are then a few
// shifts and masks.
constexpr Bits toGrid(Bits occ) {
    Bits g = 0;
    for (int r = 0; r < boardSide; ++r) g |= ((occ >> (boardSide * r + 1)) & 0x7F) << (8 * r);
    return g;
}

// Rows upside down: byte 7 is empty, so reversing the bytes and dropping
// it turns the rows.
constexpr Bits flipRows(Bits g) { return __builtin_bswap64(g) >> 8; }

// Columns right to left.
constexpr Bits flipColumns(Bits g) {
    g = ((g >> 1) & 0x5555555555555555ULL) | ((g & 0x5555555555555555ULL) << 1);
    g = ((g >> 2) & 0x3333333333333333ULL) | ((g & 0x3333333333333333ULL) << 2);
    g = ((g >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((g & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return (g >> 1) & 0x7F7F7F7F7F7F7F7FULL;  // column c went to 7 - c
}

// Rows become columns (the main diagonal stays).
constexpr Bits transpose(Bits g) {
    Bits t = 0x0F0F0F0F00000000ULL & (g ^ (g << 28));
    g ^= t ^ (t >> 28);
    t = 0x3333000033330000ULL & (g ^ (g << 14));
    g ^= t ^ (t >> 14);
    t = 0x5500550055005500ULL & (g ^ (g << 7));
    g ^= t ^ (t >> 7);
    return g;
}

// The 33 holes of a grid word as 33 consecutive bits, row by row.
constexpr Bits packHoles(Bits g) {
    return ((g >> 2) & 7) | (((g >> 10) & 7) << 3) | (((g >> 16) & 0x7F) << 6) | (((g >> 24) & 0x7F) << 13) |
           (((g >> 32) & 0x7F) << 20) | (((g >> 42) & 7) << 27) | (((g >> 50) & 7) << 30);
}

// Image k (0..7) of a grid word.
constexpr Bits image(Bits g, int k) {
    if (k & 4) g = transpose(g);
    if (k & 2) g = flipRows(g);
    if (k & 1) g = flipColumns(g);
    return g;
}

// All eight images of a grid word, in the order of image(): one
// transposition and two column flips, since the flips commute.
constexpr std::array<Bits, 8> images(Bits g) {
    const Bits t = transpose(g), gc = flipColumns(g), tc = flipColumns(t);
    return {g, gc, flipRows(g), flipRows(gc), t, tc, flipRows(t), flipRows(tc)};
}

constexpr bool imagesInOrder() {
    for (int cell = 1; cell <= cellCount; ++cell)
        for (int k = 0; k < 8; ++k)
            if (images(toGrid(Bits{1} << cell))[std::size_t(k)] != image(toGrid(Bits{1} << cell), k)) return false;
    return true;
}
static_assert(imagesInOrder());

// The smallest of the eight images of a grid word. The table of winnable
// positions is made and read by this one choice.
constexpr Bits smallestImage(Bits g) {
    const std::array<Bits, 8> all = images(g);
    return *std::min_element(all.begin(), all.end());
}

// One key for a position and its seven images: the smallest image.
constexpr Bits canonicalKey(Bits occ) { return packHoles(smallestImage(toGrid(occ))); }

// The key of the position itself, for facts that depend on the numbering.
constexpr Bits plainKey(Bits occ) { return packHoles(toGrid(occ)); }

// Cell of image k of a single cell, 0 for a cell off the board. Read
// straight from the image's one bit: the checks below call it thousands
// of times at compile time.
constexpr int imageCell(int cell, int k) {
    const Bits g = image(toGrid(Bits{1} << cell), k);
    if (g == 0) return 0;
    const int b = std::countr_zero(g);
    return boardSide * (b / 8) + b % 8 + 1;
}

// Every image keeps the centre, the holes and their classes, and maps
// every jump to a jump: the conditions for sharing one key.
constexpr bool imagesKeepTheRules() {
    const TJumpTable jumps = makeJumpTable();
    for (int k = 0; k < 8; ++k) {
        if (imageCell(centreCell, k) != centreCell) return false;
        for (int c = 1; c <= cellCount; ++c) {
            if (!isHole(c)) continue;
            const int d = imageCell(c, k);
            if (!isHole(d) || cellClass[d] != cellClass[c]) return false;
        }
        for (int j = 1; j <= jumpCount; ++j) {
            const TJump& a = jumps[j];
            const int from = imageCell(a.from, k), over = imageCell(a.over, k), to = imageCell(a.to, k);
            bool found = false;
            for (int i = 1; i <= jumpCount; ++i)
                found |= jumps[i].from == from && jumps[i].over == over && jumps[i].to == to;
            if (!found) return false;
        }
    }
    return true;
}
static_assert(imagesKeepTheRules());

// The eight images are eight different maps: cell 3 goes to eight places.
constexpr bool imagesDiffer() {
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < k; ++i)
            if (imageCell(3, k) == imageCell(3, i) && imageCell(4, k) == imageCell(4, i)) return false;
    return true;
}
static_assert(imagesDiffer());

}  // namespace sol::symmetry
