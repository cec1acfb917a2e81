// Lists the practice positions by level and writes the file the programs
// read: every winnable position whose complement is winnable too, with
// its fewest moves. Used by the build-time tool only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/fewest_table.h"
#include "tables/practice_format.h"
#include "tables/winnable_table.h"

namespace sol::practice {

// The whole file (header and payload) in `file`; `progress` hears one line
// per ball count. `threads` 1 or 2. Returns the positions by level.
std::array<std::uint64_t, levelSlots> buildPracticeFile(const WinnableTable& winnable, const FewestTable& fewest,
                                                        std::vector<unsigned char>& file, int threads,
                                                        const std::function<void(const std::string&)>& progress);

}  // namespace sol::practice
