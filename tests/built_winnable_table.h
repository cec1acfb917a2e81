// The table of winnable positions that the build made, loaded once per test
// program. The test target names its file in WINNABLE_TABLE_FILE.
#pragma once

#include <gtest/gtest.h>

#include "tables/winnable_table.h"

namespace sol::test {

inline const WinnableTable& builtWinnableTable() {
    static const WinnableTable* loaded = [] {
        auto* t = new WinnableTable;
        const WinnableLoadError e = t->load(WINNABLE_TABLE_FILE);
        EXPECT_EQ(e, WinnableLoadError::none) << WINNABLE_TABLE_FILE << " " << winnableLoadErrorText(e);
        return t;
    }();
    return *loaded;
}

}  // namespace sol::test
