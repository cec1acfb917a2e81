// The table of practice positions that the build made beside the table of
// winnable positions, loaded once per test program. The test target names
// its file in PRACTICE_TABLE_FILE.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tables/practice_table.h"
#include "tests/built_winnable_table.h"

namespace sol::test {

inline const PracticeTable& builtPracticeTable() {
    static const PracticeTable* loaded = [] {
        auto* t = new PracticeTable;
        const PracticeLoadError e = t->load(PRACTICE_TABLE_FILE, builtWinnableTable());
        EXPECT_EQ(e, PracticeLoadError::none) << PRACTICE_TABLE_FILE << " " << practiceLoadErrorText(e);
        return t;
    }();
    return *loaded;
}

// Practice positions by level 1..19, up to symmetry, as a count made
// outside this program gives them; slot 0 unused.
inline constexpr std::array<std::uint64_t, 20> practiceCounts = {0,      1,      13,     300,    2831,   15930,  56203,
                                                                 131527, 229790, 302476, 317134, 268476, 187417, 103298,
                                                                 44873,  14743,  3483,   526,    46,     4};

}  // namespace sol::test
