// The table of the 76 jumps in the manual page of solitaire-solve and in
// the help text is the engine's jump table, as print_jump_listing makes it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/docs/jump_listing.h"

namespace sol::test {
namespace {

std::string textOf(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(JumpListing, TheManualPageAndTheHelpListTheEnginesJumps) {
    const struct {
        const char* path;
        std::string listing;
        const char* kind;
    } documents[] = {
        {SOLVE_MAN_PAGE, manPageJumpListing(), "man"},
        {HELP_SOURCE, helpJumpListing(), "help"},
    };
    for (const auto& d : documents) {
        // The whole block, each line whole.
        EXPECT_NE(textOf(d.path).find('\n' + d.listing), std::string::npos)
            << d.path << " does not hold the jumps as `print_jump_listing " << d.kind << "` prints them:\n"
            << d.listing;
    }
}

TEST(JumpListing, EveryJumpStandsOnceUnderItsNumber) {
    // Read back from the man page's block: 76 entries, each the jump the
    // engine has under that number.
    std::istringstream lines(manPageJumpListing());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.find("no. from over to"), 0u);
    int seen[jumpCount + 1] = {};
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 70u) << line;
        std::istringstream fields(line);
        for (int n, from, over, to; fields >> n >> from >> over >> to;) {
            ASSERT_TRUE(n >= 1 && n <= jumpCount) << line;
            ++seen[n];
            EXPECT_EQ((TJump{TCellNr(from), TCellNr(over), TCellNr(to)}), jumpTable[n]) << "jump " << n;
        }
    }
    for (int n = 1; n <= jumpCount; ++n) EXPECT_EQ(seen[n], 1) << "jump " << n;
}

}  // namespace
}  // namespace sol::test
