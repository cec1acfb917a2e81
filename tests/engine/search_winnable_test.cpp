// The search that prunes with the table of winnable positions against the
// same search without it: the same results, solutions in the same order
// and the same state on return, on the preset games and on positions after
// hand moves or placed, with and without the filter, with and without the
// table of solved positions beside it; lost positions answered without a
// move; and a table that is not loaded changing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"
#include "engine/winnable_table.h"
#include "tests/engine/search_support.h"

namespace sol {
namespace {

using test::Moves;
using test::recordOf;

#ifdef SEARCH_TESTS_SANITIZED
constexpr std::uint64_t moveLimit = 200'000;
#else
constexpr std::uint64_t moveLimit = 3'000'000;
#endif

const WinnableTable& winnable() {
    static const WinnableTable* loaded = [] {
        auto* t = new WinnableTable;
        EXPECT_EQ(t->load(WINNABLE_TABLE_FILE), WinnableLoadError::none) << WINNABLE_TABLE_FILE;
        return t;
    }();
    return *loaded;
}

void play(Engine& engine, int j) {
    ASSERT_NE(engine.playHandMove(engine.jump(TJumpNr(j)).from, engine.jump(TJumpNr(j)).to), THandMove::rejected);
}

// "solitair" with jumps played by hand, each one given as mouse play makes it.
void handMoves(Engine& engine, const Moves& jumps) {
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    for (int j : jumps) play(engine, j);
}

// Random legal jumps from "solitair", the same every run.
std::vector<Moves> randomHandGames(int count, int minLength, int maxLength, unsigned seed) {
    NoEffects fx;
    Engine engine{fx};
    std::mt19937 random(seed);
    std::vector<Moves> games;
    while (int(games.size()) < count) {
        handMoves(engine, {});
        const int length = minLength + int(random() % unsigned(maxLength - minLength + 1));
        Moves jumps;
        for (int k = 0; k < length; ++k) {
            Moves legal;
            for (int j = 1; j <= jumpCount; ++j)
                if (jumpFits(engine.state().balls, engine.jump(TJumpNr(j)))) legal.push_back(j);
            if (legal.empty()) break;
            jumps.push_back(legal[random() % legal.size()]);
            play(engine, jumps.back());
        }
        games.push_back(jumps);
    }
    return games;
}

// The plain search is stepped in pauses. (Pruned, no call in these runs
// comes near a pump: GO meets no dead end larger than the small positions
// it walks without looking up.)
struct PauseEveryPump {
    Engine& engine;
    void operator()() { engine.requestPause(); }
};

// The plain search and the pruned one (optionally with a table of solved
// positions too) on two engines set up alike, call by call.
struct PlainAndPruned {
    NoEffects fx;
    Engine plain{fx}, pruned{fx};
    std::unique_ptr<PositionTable> solved;
    SolutionSearch oracle, search;
    std::uint64_t plainMoves = 0, prunedMoves = 0;
    int solutions = 0;

    explicit PlainAndPruned(bool withSolvedTable, const WinnableTable& table = winnable())
        : solved(withSolvedTable ? std::make_unique<PositionTable>(4 * PositionTable::mebibyte) : nullptr),
          search(solved.get()) {
        search.useWinnableTable(&table);
    }

    template <class Setup>
    void setUp(Setup setup, bool filter) {
        for (Engine* e : {&plain, &pruned}) {
            setup(*e);
            e->setPFilter(filter);
            e->prepareSearch();
        }
    }

    // One result from each; the plain one is stepped in pauses, so that a
    // position it would take years over is given up. False when both said
    // "no solution", on a difference, or at the limit.
    bool step() {
        PauseEveryPump pause{plain};
        TSearchResult a;
        do {
            SearchStats stats;
            a = oracle.run(plain, pause, &stats);
            plainMoves += stats.appliedMoves;
        } while (a == searchPaused && plainMoves < moveLimit);
        if (a == searchPaused) return false;
        SearchStats stats;
        const TSearchResult b = search.run(pruned, {}, &stats);
        prunedMoves += stats.appliedMoves;
        EXPECT_EQ(a, b);
        const EngineState &p = plain.state(), &t = pruned.state();
        EXPECT_EQ(recordOf(p), recordOf(t));
        EXPECT_EQ(p.listState.moveNr, t.listState.moveNr);
        EXPECT_EQ(p.listState.firstFreeMove, t.listState.firstFreeMove);
        EXPECT_EQ(p.balls, t.balls);
        test::expectStateMatchesRecord(pruned);
        solutions += b == searchSolved;
        return a == b && a != searchNoSolution && !::testing::Test::HasFailure();
    }

    // Every result up to "no solution" or the limit; true when both got to
    // "no solution".
    bool run() {
        while (step()) {
        }
        return !::testing::Test::HasFailure() && plainMoves < moveLimit;
    }
};

TEST(SearchWithWinnableTable, EveryPresetGameWithAndWithoutTheFilter) {
    ASSERT_TRUE(winnable().loaded());
    int finished = 0, solutions = 0;
    for (int game = 1; game <= presetGameCount; ++game) {
        for (bool filter : {true, false}) {
            for (bool solvedTable : {false, true}) {
                SCOPED_TRACE(std::string(gameNames[game]) + (filter ? " filter on" : " filter off") +
                             (solvedTable ? ", with the table of solved positions" : ""));
                PlainAndPruned run(solvedTable);
                run.setUp([game](Engine& e) { test::startPreset(e, game, false); }, filter);
                if (run.run()) {
                    ++finished;
                    EXPECT_LE(run.prunedMoves, run.plainMoves);
                }
                solutions += run.solutions;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    EXPECT_GE(finished, 16);
    EXPECT_GT(solutions, 1000);
}

TEST(SearchWithWinnableTable, PositionsAfterHandMovesOrPlacedWithAndWithoutTheFilter) {
    int finished = 0, withSolutions = 0, without = 0;
    for (const Moves& jumps : randomHandGames(16, 4, 20, 23)) {
        for (bool placed : {false, true}) {
            for (bool filter : {true, false}) {
                SCOPED_TRACE(::testing::PrintToString(jumps) + (placed ? " placed" : " by hand") +
                             (filter ? " filter on" : " filter off"));
                PlainAndPruned run(false);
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
                    ASSERT_TRUE(countSolutions(run.pruned, nullptr, count, &winnable()));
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
            engine.setPFilter(filter);
            engine.prepareSearch();
            SolutionSearch search;
            search.useWinnableTable(&winnable());
            SearchStats stats;
            EXPECT_EQ(search.run(engine, {}, &stats), searchNoSolution);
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
        PlainAndPruned run(false, empty);
        run.setUp([game](Engine& e) { test::startPreset(e, game, false); }, false);
        EXPECT_TRUE(run.run());
        EXPECT_EQ(run.prunedMoves, run.plainMoves);
        EXPECT_GT(run.solutions, 0);
    }
}

}  // namespace
}  // namespace sol
