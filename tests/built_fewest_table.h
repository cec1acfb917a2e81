// The table of fewest moves that the build made beside the table of
// winnable positions, loaded once per test program. The test target names
// its file in FEWEST_TABLE_FILE.
#pragma once

#include <gtest/gtest.h>

#include "tables/fewest_table.h"
#include "tests/built_winnable_table.h"

namespace sol::test {

inline const FewestTable& builtFewestTable() {
    static const FewestTable* loaded = [] {
        auto* t = new FewestTable;
        const FewestLoadError e = t->load(FEWEST_TABLE_FILE, builtWinnableTable());
        EXPECT_EQ(e, FewestLoadError::none) << FEWEST_TABLE_FILE << " " << fewestLoadErrorText(e);
        return t;
    }();
    return *loaded;
}

}  // namespace sol::test
