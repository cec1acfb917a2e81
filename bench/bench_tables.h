// The tables the build made, loaded once per benchmark program; the target
// names their files in WINNABLE_TABLE_FILE, FEWEST_TABLE_FILE and
// BEST_FINISH_TABLE_FILE.
#pragma once

#include <cstdio>

#include "tables/best_finish_table.h"
#include "tables/fewest_table.h"
#include "tables/winnable_table.h"

namespace sol::bench {

inline const WinnableTable& winnableTable() {
    static const WinnableTable* t = [] {
        auto* loaded = new WinnableTable;
        if (loaded->load(WINNABLE_TABLE_FILE) != WinnableLoadError::none)
            std::fprintf(stderr, "cannot load %s\n", WINNABLE_TABLE_FILE);
        return loaded;
    }();
    return *t;
}

#ifdef FEWEST_TABLE_FILE
inline const FewestTable& fewestTable() {
    static const FewestTable* t = [] {
        auto* loaded = new FewestTable;
        if (loaded->load(FEWEST_TABLE_FILE, winnableTable()) != FewestLoadError::none)
            std::fprintf(stderr, "cannot load %s\n", FEWEST_TABLE_FILE);
        return loaded;
    }();
    return *t;
}
#endif

#ifdef BEST_FINISH_TABLE_FILE
inline const BestFinishTable& bestFinishTable() {
    static const BestFinishTable* t = [] {
        auto* loaded = new BestFinishTable;
        if (loaded->load(BEST_FINISH_TABLE_FILE, winnableTable()) != BestFinishLoadError::none)
            std::fprintf(stderr, "cannot load %s\n", BEST_FINISH_TABLE_FILE);
        return loaded;
    }();
    return *t;
}
#endif

}  // namespace sol::bench
