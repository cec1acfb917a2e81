// The 33-hole cross board on a 7 x 7 grid, its per-cell tables and the
// catalogue of preset games. Everything here is constant.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>

namespace sol {

// Cells are numbered 1..49 row by row from the top left; slot 0 of every
// per-cell table is unused so the tables are indexed by cell number.
using TCellNr = std::uint8_t;
using TBallMap = std::array<std::uint8_t, 50>;  // 1 = ball, 0 = none

inline constexpr int boardSide = 7;
inline constexpr int cellCount = 49;
inline constexpr int holeCount = 33;
inline constexpr TCellNr centreCell = 25;
inline constexpr int presetGameCount = 12;
inline constexpr int defaultGameNr = 12;

// Direction numbering shared by the jump table and the arrows.
using TDirection = std::uint8_t;
inline constexpr TDirection dirRight = 0, dirUp = 1, dirLeft = 2, dirDown = 3;

// Bit 1 << k is set when a jump in direction k can start at the cell.
// Nonzero exactly on the 33 holes, so it doubles as the "is a hole" test.
inline constexpr std::array<std::uint8_t, cellCount + 1> cellDirections = {
    0,                         // no cell 0
    0, 0, 9,  8,  12, 0,  0,   //
    0, 0, 9,  8,  12, 0,  0,   //
    9, 9, 15, 15, 15, 12, 12,  //
    1, 1, 15, 15, 15, 4,  4,   //
    3, 3, 15, 15, 15, 6,  6,   //
    0, 0, 3,  2,  6,  0,  0,   //
    0, 0, 3,  2,  6,  0,  0,
};

// Cell offset of one step in direction 0..3 (right, up, left, down).
inline constexpr std::array<std::int8_t, 4> directionStep = {+1, -7, -1, +7};

// Position class: 1 = even row and even column, 3 = odd row and odd column,
// 2 = the other holes, 0 = off the board. A jump keeps the jumping ball's
// class and removes one ball of the class of the cell jumped over.
inline constexpr std::array<std::uint8_t, cellCount + 1> cellClass = {
    0,                    // no cell 0
    0, 0, 3, 2, 3, 0, 0,  //
    0, 0, 2, 1, 2, 0, 0,  //
    3, 2, 3, 2, 3, 2, 3,  //
    2, 1, 2, 1, 2, 1, 2,  //
    3, 2, 3, 2, 3, 2, 3,  //
    0, 0, 2, 1, 2, 0, 0,  //
    0, 0, 3, 2, 3, 0, 0,
};

// Balls per class 1..3; slot 0 unused.
using TClassCounts = std::array<std::uint8_t, 4>;

constexpr TClassCounts countClasses(const TBallMap& balls) {
    TClassCounts count = {};
    for (int c = 1; c <= cellCount; ++c)
        if (balls[c] == 1 && cellClass[c] != 0) ++count[cellClass[c]];
    return count;
}

// The class rule that GO's search keeps (the trainer judges the true game,
// without it): a position a jump leaves must hold a ball on class 1, and no
// fewer balls on class 2 than on class 3. Every form of it in the program,
// down to the search's bit tables, calls this.
constexpr bool classRuleHolds(int class1, int class2, int class3) { return class1 >= 1 && class2 >= class3; }

// The rule for a jump from a position with these counts, whose jumped-over
// ball leaves class `taken`.
constexpr bool classRuleAllows(int class1, int class2, int class3, int taken) {
    return classRuleHolds(class1 - (taken == 1), class2 - (taken == 2), class3 - (taken == 3));
}

// ((row + column - 1) mod 3) + 1 on a hole. Three holes in a line carry
// 1, 2 and 3, whose XOR is 0, so the XOR over all balls never changes.
inline constexpr std::array<std::uint8_t, cellCount + 1> parityLabel = {
    0,                    // no cell 0
    0, 0, 1, 2, 3, 0, 0,  //
    0, 0, 2, 3, 1, 0, 0,  //
    1, 2, 3, 1, 2, 3, 1,  //
    2, 3, 1, 2, 3, 1, 2,  //
    3, 1, 2, 3, 1, 2, 3,  //
    0, 0, 3, 1, 2, 0, 0,  //
    0, 0, 1, 2, 3, 0, 0,
};

inline constexpr std::array<std::string_view, presetGameCount + 1> gameNames = {
    "",         "cross",  "plus",    "fireplace", "eight",        "piramid",  "arrow-1",
    "hercules", "mirror", "arrow-2", "diamond",   "intersection", "solitair",
};

// Seven row bytes per game, row 1 first: 0x40 is column 1 ... 0x01 column 7;
// 0x80 means nothing.
using TGameRows = std::array<std::uint8_t, boardSide + 1>;  // slot 0 unused
inline constexpr std::array<TGameRows, presetGameCount + 1> gameRows = {{
    {},
    {0, 0x00, 0x08, 0x1C, 0x08, 0x08, 0x00, 0x00},  // cross
    {0, 0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00},  // plus
    {0, 0x1C, 0x1C, 0x1C, 0x14, 0x00, 0x00, 0x00},  // fireplace
    {0, 0x00, 0x1C, 0x14, 0x1C, 0x14, 0x1C, 0x00},  // eight
    {0, 0x00, 0x08, 0x1C, 0x3E, 0x7F, 0x00, 0x00},  // piramid
    {0, 0x08, 0x1C, 0x3E, 0x08, 0x08, 0x1C, 0x1C},  // arrow-1
    {0, 0x00, 0x1C, 0x1C, 0x7F, 0x14, 0x14, 0x14},  // hercules
    {0, 0x00, 0x14, 0x36, 0x77, 0x36, 0x14, 0x00},  // mirror
    {0, 0x08, 0x1C, 0x3E, 0x7F, 0x08, 0x1C, 0x1C},  // arrow-2
    {0, 0x08, 0x1C, 0x3E, 0x77, 0x3E, 0x1C, 0x08},  // diamond
    {0, 0x1C, 0x1C, 0x1C, 0x7F, 0x1C, 0x1C, 0x1C},  // intersection
    {0, 0x1C, 0x1C, 0x7F, 0x77, 0x7F, 0x1C, 0x1C},  // solitair
}};

// Hole shape of the board in the same layout (0x80 in rows 3..5 is unread).
inline constexpr TGameRows boardRows = {0, 0x1C, 0x1C, 0xFF, 0xFF, 0xFF, 0x1C, 0x1C};

inline constexpr bool isHole(int cell) { return cell >= 1 && cell <= cellCount && cellDirections[cell] != 0; }

inline constexpr int cellOf(int row, int column) { return (row - 1) * boardSide + column; }

// Bit of column 1..7 in a row byte.
inline constexpr std::uint8_t columnBit(int column) { return std::uint8_t(0x40 >> (column - 1)); }

}  // namespace sol
