// Finds every winnable position by walking backwards from one ball in the
// centre, and writes the file the trainer and the search read. Used by the
// build-time tool only: it takes a few hundred megabytes and a minute or two.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sol::winnable {

struct SweepCounts {
    std::uint64_t positions = 0;    // winnable
    std::uint64_t goPositions = 0;  // from which GO's rules finish
    std::uint64_t ruleKept = 0;     // keep the class rule and reach the centre by kept jumps
    std::uint64_t largestLevel = 0;
};

// Both sweeps, level by level, and the whole file (header and payload) in
// `file`. `progress` hears one line per level. `threads` 1 or 2.
SweepCounts buildTableFile(std::vector<unsigned char>& file, int threads,
                           const std::function<void(const std::string&)>& progress);

}  // namespace sol::winnable
