// The search that prunes with the table of winnable positions against the
// same search without it: the same results, solutions in the same order
// and the same state on return, on the preset games and on positions after
// hand moves or placed, with and without the filter, with and without the
// table of solved positions beside it; lost positions answered without a
// move; and a table that is not loaded changing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/search.h"
#include "tables/winnable_table.h"
#include "tests/built_winnable_table.h"
#include "tests/sanitized_build.h"
#include "tests/search/search_support.h"

namespace sol {
namespace {

using test::Moves;
using test::recordOf;

const WinnableTable& winnable() { return test::builtWinnableTable(); }

using test::handMoves;
using test::randomHandGames;
using test::SearchPair;

// The plain search is stepped in pauses. (Pruned, no call in these runs
// comes near a pump: GO meets no dead end larger than the small positions
// it walks without looking up.)
SearchPair plainAndPruned(bool withSolvedTable, const WinnableTable& table = winnable()) {
    return SearchPair(withSolvedTable ? 4 * PositionTable::mebibyte : 0, &table);
}

TEST(SearchWithWinnableTable, EveryPresetGameWithAndWithoutTheFilter) {
    ASSERT_TRUE(winnable().loaded());
    int finished = 0, solutions = 0;
    for (int game : test::comparedPresets()) {
        for (bool filter : {true, false}) {
            for (bool solvedTable : {false, true}) {
                SCOPED_TRACE(std::string(gameNames[game]) + (filter ? " filter on" : " filter off") +
                             (solvedTable ? ", with the table of solved positions" : ""));
                SearchPair run = plainAndPruned(solvedTable);
                run.setUp([game](Engine& e) { test::startPreset(e, game); }, filter);
                if (run.run()) {
                    ++finished;
                    EXPECT_LE(run.testedMoves, run.plainMoves);
                }
                solutions += run.solutions;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    EXPECT_GE(finished, 16);
    // Sanitized, "solitair" alone is compared up to the shorter limit.
    EXPECT_GT(solutions, test::sanitizedBuild ? 50 : 1000);
}

TEST(SearchWithWinnableTable, PositionsAfterHandMovesOrPlacedWithAndWithoutTheFilter) {
    int finished = 0, withSolutions = 0, without = 0;
    for (const Moves& jumps : randomHandGames(16, 4, 20, 23)) {
        for (bool placed : {false, true}) {
            for (bool filter : {true, false}) {
                SCOPED_TRACE(::testing::PrintToString(jumps) + (placed ? " placed" : " by hand") +
                             (filter ? " filter on" : " filter off"));
                SearchPair run = plainAndPruned(false);
                run.setUp(
                    [&](Engine& e) {
                        handMoves(e, jumps);
                        if (placed) e.enterPlace();
                    },
                    filter);
                const bool done = run.run();
                finished += done;
                withSolutions += run.solutions > 0;
                without += done && run.solutions == 0;
                if (::testing::Test::HasFailure()) return;
                if (done && !filter) {
                    // The count with the table agrees with the enumeration.
                    SolutionCount count = 0;
                    ASSERT_TRUE(countSolutions(run.tested, nullptr, count, &winnable()));
                    EXPECT_EQ(decimalText(count), std::to_string(run.solutions));
                }
            }
        }
    }
    // Both ends are reached: enumerations to "no solution", with solutions
    // and without.
    EXPECT_GT(finished, 8);
    EXPECT_GT(withSolutions, 0);
    EXPECT_GT(without, 0);
}

TEST(SearchWithWinnableTable, ALostPositionAnswersWithoutAMove) {
    // The plain search makes 1.4 billion moves on the first; the second is
    // winnable, but only against the class rule.
    struct Case {
        const char* what;
        Moves jumps;
        std::vector<int> placed;
    };
    const Case cases[] = {
        {"solitair after ten hand moves", {32, 7, 25, 9, 60, 39, 46, 31, 51, 64}, {}},
        {"placed on 11, 17, 20, 21, 23, 26", {}, {11, 17, 20, 21, 23, 26}},
    };
    for (const Case& c : cases) {
        for (bool filter : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (filter ? ", filter on" : ", filter off"));
            NoEffects fx;
            Engine engine{fx};
            handMoves(engine, c.jumps);
            if (!c.placed.empty()) {
                engine.clearBoard();
                for (int cell : c.placed) engine.togglePlacedBall(cell);
                engine.enterPlace();
            }
            engine.prepareSearch();
            SolutionSearch search;
            search.useWinnableTable(&winnable());
            SearchControl control{.pFilter = filter};
            SearchStats stats;
            EXPECT_EQ(search.run(engine, control, {}, &stats), searchNoSolution);
            EXPECT_EQ(stats.appliedMoves, 0u);
            EXPECT_EQ(engine.state().listState.lastMove, engine.state().listState.firstFreeMove - 1);
            test::expectStateMatchesRecord(engine);
        }
    }
}

TEST(SearchWithWinnableTable, ATableThatIsNotLoadedChangesNothing) {
    const WinnableTable empty;
    for (int game : {2, 3, 4}) {
        SCOPED_TRACE(gameNames[game]);
        SearchPair run = plainAndPruned(false, empty);
        run.setUp([game](Engine& e) { test::startPreset(e, game); }, false);
        EXPECT_TRUE(run.run());
        EXPECT_EQ(run.testedMoves, run.plainMoves);
        EXPECT_GT(run.solutions, 0);
    }
}

}  // namespace
}  // namespace sol
