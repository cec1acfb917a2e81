// The table of best finishes that the build made beside the table of
// winnable positions, loaded once per test program. The test target names
// its file in BEST_FINISH_TABLE_FILE.
#pragma once

#include <gtest/gtest.h>

#include "tables/best_finish_table.h"
#include "tests/built_winnable_table.h"

namespace sol::test {

inline const BestFinishTable& builtBestFinishTable() {
    static const BestFinishTable* loaded = [] {
        auto* t = new BestFinishTable;
        const BestFinishLoadError e = t->load(BEST_FINISH_TABLE_FILE, builtWinnableTable());
        EXPECT_EQ(e, BestFinishLoadError::none) << BEST_FINISH_TABLE_FILE << " " << bestFinishLoadErrorText(e);
        return t;
    }();
    return *loaded;
}

}  // namespace sol::test
