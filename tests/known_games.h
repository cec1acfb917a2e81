// Solutions the tests expect, written down once and shared by the engine,
// window and command-line tests.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace sol::test {

using Moves = std::vector<int>;
using CellPairs = std::vector<std::pair<int, int>>;  // from, to

// The first solution of the default game "solitair", with the P-filter on
// or off, as jump numbers and as the cells each ball jumps from and to.
inline const Moves firstSolitair = {8,  13, 2,  4, 21, 11, 24, 29, 34, 2,  31, 34, 42, 5,  46, 42,
                                    68, 47, 52, 7, 33, 60, 10, 66, 55, 75, 44, 72, 75, 64, 69};
inline const CellPairs firstSolitairCells = {
    {11, 25}, {16, 18}, {3, 17},  {5, 3},   {18, 16}, {15, 17}, {19, 5},  {21, 19}, {24, 10}, {3, 17},  {22, 24},
    {24, 10}, {26, 12}, {5, 19},  {28, 26}, {26, 12}, {38, 24}, {29, 31}, {31, 17}, {10, 24}, {24, 26}, {33, 19},
    {12, 26}, {35, 33}, {32, 34}, {47, 33}, {26, 40}, {45, 47}, {47, 33}, {34, 32}, {39, 25},
};

// The second solution keeps the first 23 moves of the first and ends so.
inline constexpr int secondSolitairKeeps = 23;
inline const Moves secondSolitairEndFiltered = {75, 44, 66, 55, 72, 75, 64, 69};
inline const Moves secondSolitairEndUnfiltered = {66, 55, 75, 72, 44, 75, 64, 69};

// Both solutions of "cross" (game 1), in the order the search finds them,
// the same with the P-filter on or off.
inline const std::array<Moves, 2> crossSolutions = {{{19, 56, 15, 27, 8}, {21, 56, 25, 13, 8}}};
inline const std::array<CellPairs, 2> crossSolutionCells = {{
    {{18, 20}, {32, 18}, {17, 19}, {20, 18}, {11, 25}},
    {{18, 16}, {32, 18}, {19, 17}, {16, 18}, {11, 25}},
}};

}  // namespace sol::test
