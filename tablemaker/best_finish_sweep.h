// Finds the best finish of every position reached from the start of
// "solitair", ball count by ball count upwards (a jump's position has one
// ball less, so its answer is there first), and writes the file the
// programs read. Used by the build-time tool only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/best_finish_format.h"
#include "tables/winnable_table.h"

namespace sol::bestfinish {

// The whole file (header and payload) for the complements of the
// positions of `winnable`, in `file`; `progress` hears one line per ball
// count. `threads` 1 or 2. Returns the positions by their fewest balls.
std::array<std::uint64_t, holeCount + 1> buildBestFinishFile(const WinnableTable& winnable,
                                                             std::vector<unsigned char>& file, int threads,
                                                             const std::function<void(const std::string&)>& progress);

}  // namespace sol::bestfinish
