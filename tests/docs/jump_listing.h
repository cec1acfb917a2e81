// The 76 jumps as the documents list them, made from the engine's jump
// table: columns of "no. from over to", the numbers running down each
// column. print_jump_listing writes these blocks out to be pasted into
// docs/solitaire-solve.6 and help/help.txt; jump_listing_test finds them
// there unchanged.
#pragma once

#include <string>
#include <string_view>

#include "engine/jump_table.h"

namespace sol::test {

inline std::string jumpListing(int columns, std::string_view linePrefix, std::string_view gap) {
    const int rows = (jumpCount + columns - 1) / columns;
    const auto field = [](int value, std::size_t width) {
        const std::string digits = std::to_string(value);
        return std::string(width - digits.size(), ' ') + digits;
    };
    std::string out;
    for (int r = -1; r < rows; ++r) {
        std::string line(linePrefix);
        for (int c = 0; c < columns; ++c) {
            const int n = c * rows + r + 1;
            if (r >= 0 && n > jumpCount) break;
            if (c > 0) line += gap;
            if (r < 0) {
                line += "no. from over to";
            } else {
                const TJump& j = jumpTable[n];
                line += field(n, 3) + field(j.from, 5) + field(j.over, 5) + field(j.to, 3);
            }
        }
        out += line + '\n';
    }
    return out;
}

// Four columns of 19, 70 characters wide: with the page's indent of 7 it fits
// a terminal of 80.
inline std::string manPageJumpListing() { return jumpListing(4, "", "  "); }

// The same columns in small courier: the page is 800 pixels wide.
inline std::string helpJumpListing() { return jumpListing(4, "\\S\\C", "  "); }

}  // namespace sol::test
