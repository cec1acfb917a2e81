// Prints the table of the 76 jumps for the manual page of solitaire-solve
// ("man") or for the help text ("help").
#include <cstdio>
#include <string_view>

#include "tests/docs/jump_listing.h"

int main(int argc, char** argv) {
    const std::string_view which = argc == 2 ? argv[1] : "";
    if (which != "man" && which != "help") {
        std::fputs("usage: print_jump_listing man|help\n", stderr);
        return 2;
    }
    std::fputs((which == "man" ? sol::test::manPageJumpListing() : sol::test::helpJumpListing()).c_str(), stdout);
    return 0;
}
