// Finds the fewest moves of every winnable position, ball count by ball
// count upwards, and writes the file the programs read. Used by the
// build-time tool only: it takes a few hundred megabytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/fewest_format.h"
#include "tables/winnable_table.h"

namespace sol::fewest {

// The whole file (header and payload) for the positions of `winnable`, in
// `file`; `progress` hears one line per ball count. `threads` 1 or 2.
// Returns the positions by their fewest moves.
std::array<std::uint64_t, mostMoves + 1> buildFewestFile(const WinnableTable& winnable,
                                                         std::vector<unsigned char>& file, int threads,
                                                         const std::function<void(const std::string&)>& progress);

}  // namespace sol::fewest
