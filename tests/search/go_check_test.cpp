// GO's own verdict on a position, asked on a copy of the game: the answer
// matches what GO's search answers from there, the P-filter counting the
// given moves, and the game and a search resumed on it are left as they
// were.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "search/go_check.h"
#include "search/search.h"
#include "tests/built_winnable_table.h"
#include "tests/search/search_support.h"

namespace sol {
namespace {

using test::handMoves;
using test::Moves;

const WinnableTable& built() { return test::builtWinnableTable(); }

// What the plain search, without any table, answers from the position:
// solved or not, or nothing when it would take too long.
std::optional<bool> plainSearchFinishes(const Moves& given, bool filter) {
    NoEffects fx;
    Engine e(fx);
    handMoves(e, given);
    e.prepareSearch();
    SolutionSearch plain;
    SearchControl control{.pFilter = filter};
    test::PauseEveryPump pause{control};
    std::uint64_t applied = 0;
    TSearchResult r;
    do {
        SearchStats stats;
        r = plain.run(e, control, pause, &stats);
        applied += stats.appliedMoves;
    } while (r == searchPaused && applied < test::moveLimit);
    if (r == searchPaused) return std::nullopt;
    return r == searchSolved;
}

// "solitair" after these jumps by hand is winnable, yet with the filter on
// GO finds nothing: the filter also judges the given moves.
const Moves filterStops = {8, 56, 64, 51, 45, 47};
// Winnable only by jumps that the class rule refuses.
const Moves ruleStops = {32, 68, 39, 69, 7, 9, 11, 64, 21, 42, 75, 2, 72, 40};

TEST(GoCheck, KnownPositionsUnderBothFilterSettings) {
    struct Case {
        const char* what;
        Moves given;
        bool filter;
        GoOutcome expected;
    } cases[] = {
        {"start, filter on", {}, true, GoOutcome::finishes},
        {"filter stops, filter on", filterStops, true, GoOutcome::needsFilterOff},
        {"filter stops, filter off", filterStops, false, GoOutcome::finishes},
        {"class rule stops, filter on", ruleStops, true, GoOutcome::ruleStops},
        {"class rule stops, filter off", ruleStops, false, GoOutcome::ruleStops},
    };
    NoEffects fx;
    Engine e(fx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handMoves(e, c.given);
        EXPECT_EQ(goOutcome(e, c.filter, &built()), c.expected);
        // The last jump played on the copy instead of the game.
        if (!c.given.empty()) {
            Moves before = c.given;
            before.pop_back();
            handMoves(e, before);
            EXPECT_EQ(goOutcome(e, c.filter, &built(), TJumpNr(c.given.back())), c.expected);
        }
    }
}

TEST(GoCheck, AgreesWithThePlainSearchOnRandomGames) {
    int compared = 0;
    NoEffects fx;
    Engine e(fx);
    for (const Moves& given : test::randomHandGames(30, 6, 20, 2213)) {
        for (bool filter : {true, false}) {
            const std::optional<bool> finishes = plainSearchFinishes(given, filter);
            if (!finishes) continue;
            handMoves(e, given);
            const GoOutcome outcome = goOutcome(e, filter, &built());
            EXPECT_EQ(outcome == GoOutcome::finishes, *finishes) << ::testing::PrintToString(given) << filter;
            // Undecided at the limit or not, the plain search must not say
            // that GO finds nothing without the filter.
            if (filter && outcome == GoOutcome::needsFilterOff) {
                EXPECT_NE(plainSearchFinishes(given, false), std::optional<bool>(false));
            }
            ++compared;
        }
    }
    EXPECT_GE(compared, 40);
}

TEST(GoCheck, LeavesTheGameAndASearchPausedOnItAsTheyWere) {
    // Without tables the first solution after these takes more than one
    // pump interval.
    const Moves given = {8, 27, 63};
    NoEffects fx;
    Engine e(fx), uninterrupted(fx);
    for (Engine* x : {&e, &uninterrupted}) {
        handMoves(*x, given);
        x->prepareSearch();
    }
    SolutionSearch search;
    SearchControl control;
    test::PauseEveryPump pause{control};
    ASSERT_EQ(search.run(e, control, pause), searchPaused);
    const EngineState before = e.state();
    ASSERT_GT(before.listState.moveNr, 4);  // deep inside the walk
    for (bool filter : {true, false}) (void)goOutcome(e, filter, &built());
    const EngineState& after = e.state();
    EXPECT_EQ(after.balls, before.balls);
    EXPECT_EQ(after.moveList, before.moveList);
    EXPECT_EQ(after.listState.moveNr, before.listState.moveNr);
    EXPECT_EQ(after.listState.firstFreeMove, before.listState.firstFreeMove);
    EXPECT_EQ(after.listState.lastMove, before.listState.lastMove);
    EXPECT_EQ(after.cellHistoryLen, before.cellHistoryLen);
    // The paused search resumes to the solution it would have found anyway.
    ASSERT_EQ(search.run(e, control), searchSolved);
    SearchControl plain;
    ASSERT_EQ(SolutionSearch().run(uninterrupted, plain), searchSolved);
    EXPECT_EQ(test::recordOf(e.state()), test::recordOf(uninterrupted.state()));
}

}  // namespace
}  // namespace sol
