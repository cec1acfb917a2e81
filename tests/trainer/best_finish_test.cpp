// The best finish: the exact search and the table made by the build against
// a plain exhaustive search that knows nothing of either (no symmetry, no
// pruning), on positions of up to about twenty balls; the table against the
// rule that a position's best finish is the best of its jumps' (its own ball
// count when none remains), on a sample of every ball count; the way to the
// best finish; the search's deadline; the review of a game; and the files
// the table must refuse.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "tests/built_fewest_table.h"
#include "tests/built_winnable_table.h"
#include "tests/temp_dir.h"
#include "tests/trainer/position_bits.h"
#include "trainer/best_finish.h"
#include "trainer/best_finish_format.h"
#include "trainer/best_finish_grid.h"
#include "trainer/fewest_questions.h"

namespace sol {
namespace {

using Bits = std::uint64_t;
using test::bit;
using test::jumpCells;

bool fits(Bits occ, const TJump& j) { return (occ & jumpCells(j)) == (bit(j.from) | bit(j.over)); }

const WinnableTable& winnable() { return test::builtWinnableTable(); }

const BestFinishTable& table() {
    static const BestFinishTable* loaded = [] {
        auto* t = new BestFinishTable;
        const TableLoadError e = t->load(BEST_FINISH_TABLE_FILE, winnable());
        EXPECT_EQ(e, TableLoadError::none) << BEST_FINISH_TABLE_FILE << " " << bestFinishLoadErrorText(e);
        return t;
    }();
    return *loaded;
}

Bits allHoles() {
    Bits occ = 0;
    for (int c : test::holes()) occ |= bit(c);
    return occ;
}

Bits presetStart(int game) {
    Bits occ = 0;
    for (int r = 1; r <= boardSide; ++r)
        for (int c = 1; c <= boardSide; ++c)
            if (gameRows[game][r] & columnBit(c)) occ |= bit(cellOf(r, c));
    return occ;
}

std::vector<int> legal(Bits occ) {
    std::vector<int> jumps;
    for (int j = 1; j <= jumpCount; ++j)
        if (fits(occ, jumpTable[j])) jumps.push_back(j);
    return jumps;
}

// `count` random jumps from occ, fewer when none is left.
Bits playRandom(Bits occ, int count, std::mt19937& rng) {
    for (int k = 0; k < count; ++k) {
        const std::vector<int> jumps = legal(occ);
        if (jumps.empty()) break;
        occ ^= jumpCells(jumpTable[jumps[rng() % jumps.size()]]);
    }
    return occ;
}

// Every sequence of jumps, each position once.
class Exhaustive {
public:
    BestFinish of(Bits occ) {
        if (const auto it = known.find(occ); it != known.end()) return it->second;
        BestFinish best{true, std::popcount(occ), std::popcount(occ) == 1 ? occ : 0};
        bool first = true;
        for (int j : legal(occ)) {
            const BestFinish after = of(occ ^ jumpCells(jumpTable[j]));
            if (first || after.balls < best.balls)
                best = after;
            else if (after.balls == best.balls)
                best.holes |= after.holes;
            first = false;
        }
        return known[occ] = best;
    }

private:
    std::unordered_map<Bits, BestFinish> known;
};

std::string describe(Bits occ) {
    std::string s;
    for (int c = 1; c <= cellCount; ++c)
        if (occ & bit(c)) s += std::to_string(c) + " ";
    return s;
}

struct Case {
    const char* name;
    Bits occ;
};

std::vector<Case> searchCases() {
    std::vector<Case> cases = {
        {"no jump", bit(3) | bit(5) | bit(45) | bit(47)},
        {"one ball on an edge hole", bit(22)},
        {"one ball on a corner hole", bit(3)},
        {"two balls that cannot meet", bit(3) | bit(47)},
        {"a pair that jumps once", bit(24) | bit(25)},
        {"no ball", 0},
    };
    std::mt19937 rng(27);
    // The presets of up to 19 balls as they start and after a few jumps,
    // and the larger ones far enough on.
    for (int game = 1; game <= 11; ++game) {
        const Bits start = presetStart(game);
        const int balls = std::popcount(start);
        if (balls <= 19) cases.push_back({"a preset's start", start});
        for (int k = 0; k < 3; ++k)
            cases.push_back({"a preset's game", playRandom(start, std::max(2, balls - 18), rng)});
    }
    // Placed positions: random balls on random holes.
    const std::vector<int> holes = test::holes();
    for (int n : {8, 12, 15, 17, 18}) {
        Bits occ = 0;
        while (std::popcount(occ) < n) occ |= bit(holes[rng() % holes.size()]);
        cases.push_back({"a placed position", occ});
    }
    return cases;
}

TEST(BestFinishSearch, AgreesWithAnExhaustiveSearch) {
    Exhaustive reference;
    BestFinishSearch search;
    for (const Case& c : searchCases()) {
        const BestFinish expected = reference.of(c.occ);
        EXPECT_EQ(search.find(c.occ), expected) << c.name << ": " << describe(c.occ);
    }
    // The same again, now from what the search remembers.
    for (const Case& c : searchCases()) EXPECT_EQ(search.find(c.occ), reference.of(c.occ)) << c.name;
}

TEST(BestFinishSearch, KnownAnswers) {
    BestFinishSearch search;
    const struct {
        Bits occ;
        int balls;
        Bits holes;
    } cases[] = {
        {bit(3) | bit(5) | bit(45) | bit(47), 4, 0},
        {bit(22), 1, bit(22)},
        {bit(24) | bit(25), 1, bit(23) | bit(26)},
        // Three in a row: 23 over 24 leaves 25 beside 26, then both ways.
        {bit(23) | bit(24) | bit(26), 1, bit(24) | bit(27)},
    };
    for (const auto& c : cases) {
        const BestFinish b = search.find(c.occ);
        EXPECT_TRUE(b.known);
        EXPECT_EQ(b.balls, c.balls) << describe(c.occ);
        EXPECT_EQ(b.holes, c.holes) << describe(c.occ);
    }
}

TEST(BestFinishSearch, GivesUpAtTheDeadlineAndWhenCancelled) {
    // A full board less one corner: far too much to search in no time.
    const Bits occ = allHoles() & ~bit(3);
    BestFinishSearch late;
    late.setDeadline(BestFinishSearch::Clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(late.find(occ).known);
    std::atomic<bool> cancel{true};
    BestFinishSearch cancelled;
    cancelled.setCancel(&cancel);
    EXPECT_FALSE(cancelled.find(occ).known);
    // A position it has nothing to search is still answered.
    EXPECT_TRUE(late.find(bit(22)).known);
}

TEST(BestFinishTable, AgreesWithAnExhaustiveSearchFromSolitair) {
    Exhaustive reference;
    std::mt19937 rng(5);
    const Bits start = presetStart(defaultGameNr);
    for (int k = 0; k < 40; ++k) {
        const Bits occ = playRandom(start, 12 + int(rng() % 12), rng);
        ASSERT_TRUE(table().holds(occ)) << describe(occ);
        EXPECT_EQ(table().lookUp(occ), reference.of(occ)) << describe(occ);
    }
}

// The best finish after each jump, turned into the position's own, and
// combined as the rule says.
BestFinish fromChildren(Bits occ) {
    BestFinish best{true, std::popcount(occ), std::popcount(occ) == 1 ? occ : 0};
    bool first = true;
    for (int j : legal(occ)) {
        const BestFinish after = table().lookUp(occ ^ jumpCells(jumpTable[j]));
        EXPECT_TRUE(after.known);
        if (first || after.balls < best.balls)
            best = after;
        else if (after.balls == best.balls)
            best.holes |= after.holes;
        first = false;
    }
    return best;
}

TEST(BestFinishTable, EachPositionIsTheBestOfItsJumps) {
    const Bits holes = allHoles();
    std::mt19937 rng(11);
    int checked = 0;
    // Every ball count: positions spread over its whole order in the table.
    for (int balls = 1; balls < holeCount; ++balls) {
        const std::vector<std::uint32_t> ranks = winnable().levelRanks(holeCount - balls);
        const std::size_t step = std::max<std::size_t>(1, ranks.size() / 1500);
        for (std::size_t i = rng() % step; i < ranks.size(); i += step) {
            const Bits key = winnable::keyOfRank(ranks[i], holeCount - balls);
            Bits complement = 0;
            for (int h = 0; h < holeCount; ++h)
                if (key & (Bits{1} << h)) complement |= bit(test::holes()[std::size_t(h)]);
            // In any image, so that the edge holes are turned back from the key's.
            const Bits occ =
                bestfinish::cellsOfGrid(symmetry::image(symmetry::toGrid(holes & ~complement), int(rng() % 8)));
            const BestFinish got = table().lookUp(occ);
            ASSERT_TRUE(got.known) << describe(occ);
            EXPECT_EQ(got, fromChildren(occ)) << describe(occ);
            EXPECT_EQ(got.centre(), winnable().winnable(occ)) << describe(occ);
            ++checked;
        }
    }
    // And positions as games reach them, in every orientation.
    const Bits start = presetStart(defaultGameNr);
    for (int k = 0; k < 3000; ++k) {
        const Bits occ = playRandom(start, int(rng() % 31), rng);
        EXPECT_EQ(table().lookUp(occ), fromChildren(occ)) << describe(occ);
        ++checked;
    }
    EXPECT_GT(checked, 30000);
}

TEST(BestFinishTable, HoldsOnlyPositionsReachedFromSolitair) {
    EXPECT_TRUE(table().holds(presetStart(defaultGameNr)));
    EXPECT_FALSE(table().holds(presetStart(10)));  // diamond
    EXPECT_FALSE(table().lookUp(presetStart(10)).known);
    const BestFinish start = table().lookUp(presetStart(defaultGameNr));
    EXPECT_EQ(start.balls, 1);
    EXPECT_EQ(start.holes, bit(4) | bit(22) | bit(25) | bit(28) | bit(46));
}

// The path leaves as many balls as the best finish says, ends in the centre
// when it can, and is the first in jump-number order: no lower jump at any
// step keeps the best finish.
TEST(BestFinishCoach, PathReachesTheBestFinish) {
    BestFinishCoach coach(winnable(), table());
    Exhaustive reference;
    std::mt19937 rng(3);
    std::vector<Bits> starts;
    for (int k = 0; k < 6; ++k) starts.push_back(playRandom(presetStart(defaultGameNr), 14 + k, rng));
    for (int game : {5, 7, 8}) starts.push_back(playRandom(presetStart(game), 2, rng));
    starts.push_back(bit(3) | bit(5) | bit(45) | bit(47));
    for (const Bits start : starts) {
        const BestFinish best = reference.of(start);
        bool known = false;
        const TJumpList path = coach.path(start, known);
        ASSERT_TRUE(known);
        Bits occ = start;
        for (int k = 0; k < path.count; ++k) {
            const TJump& jp = jumpTable[path.jumps[std::size_t(k)]];
            ASSERT_TRUE(fits(occ, jp)) << describe(start);
            for (int lower = 1; lower < path.jumps[std::size_t(k)]; ++lower) {
                if (!fits(occ, jumpTable[lower])) continue;
                const BestFinish after = reference.of(occ ^ jumpCells(jumpTable[lower]));
                EXPECT_FALSE(best.centre() ? after.centre() : after.balls == best.balls) << describe(start);
            }
            occ ^= jumpCells(jp);
        }
        EXPECT_TRUE(legal(occ).empty());
        EXPECT_EQ(std::popcount(occ), best.balls) << describe(start);
        if (best.centre()) EXPECT_EQ(occ, bit(centreCell));
    }
}

TEST(BestFinishWords, AsTheHintsWriteThem) {
    EXPECT_EQ(bestFinishWords({true, 2, 0}), "2 balls");
    EXPECT_EQ(bestFinishWords({true, 1, bit(28) | bit(4)}), "1 ball: 4 28");
}

// A game from solitair: each jump's mark against the tables asked directly.
TEST(ReviewGame, MarksWhatEachJumpDid) {
    NoEffects effects;
    Engine engine(effects);
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    // Loses the centre at its seventh jump, then costs balls now and then.
    for (int j : {32, 68, 18, 25, 5, 43, 69, 39, 70, 27, 8, 7, 49, 1, 56, 45, 38, 11, 48, 34}) {
        const TJump& jp = jumpTable[j];
        ASSERT_NE(engine.playHandMove(jp.from, jp.to), THandMove::rejected);
    }
    BestFinishCoach coach(winnable(), table());
    const std::vector<JumpReview> review = reviewGame(engine, winnable(), test::builtFewestTable(), coach);
    const EngineState& s = engine.state();
    ASSERT_EQ(int(review.size()), int(s.listState.lastMove));
    Bits occ = presetStart(defaultGameNr);
    int lost = 0, costBalls = 0;
    for (std::size_t i = 0; i < review.size(); ++i) {
        const TJump& jp = jumpTable[s.moveList[i + 1]];
        const Bits after = occ ^ jumpCells(jp);
        const bool centreBefore = winnable().winnable(occ), centreAfter = winnable().winnable(after);
        const JumpReview& r = review[i];
        EXPECT_EQ(r.jump, s.moveList[i + 1]);
        if (centreBefore && !centreAfter) {
            EXPECT_EQ(r.mark, JumpMark::lostCentre) << i;
            ++lost;
        } else if (centreBefore) {
            EXPECT_EQ(r.mark == JumpMark::costMoves, r.movesCost > 0) << i;
            EXPECT_NE(r.mark, JumpMark::costBalls);
        } else {
            const int before = table().lookUp(occ).balls, now = table().lookUp(after).balls;
            EXPECT_EQ(r.mark, now > before ? JumpMark::costBalls : JumpMark::best) << i;
            if (now > before) {
                EXPECT_EQ(r.ballsNow, now);
                ++costBalls;
            }
        }
        occ = after;
    }
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(review[6].mark, JumpMark::lostCentre);
    EXPECT_GT(costBalls, 2);
}

// A copy of the built file, changed, must be refused.
class BestFinishFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(BEST_FINISH_TABLE_FILE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_GT(bytes.size(), sizeof(bestfinish::FileHeader));
    }
    TableLoadError loadCopy(const std::vector<char>& b) const {
        const std::string path = dir.file("best.tbl");
        std::ofstream(path, std::ios::binary).write(b.data(), std::streamsize(b.size()));
        BestFinishTable t;
        return t.load(path, winnable());
    }
    std::vector<char> bytes;
    test::TempDir dir;
};

TEST_F(BestFinishFile, RefusesAnyChangedHeaderByte) {
    ASSERT_EQ(loadCopy(bytes), TableLoadError::none);
    // One byte at a time in the copy, put back after each load.
    const std::string path = dir.file("best.tbl");
    const auto put = [&](std::size_t at, char byte) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at));
        f.put(byte);
    };
    for (std::size_t i = 0; i < sizeof(bestfinish::FileHeader); ++i) {
        put(i, char(bytes[i] ^ 0x10));
        BestFinishTable t;
        EXPECT_NE(t.load(path, winnable()), TableLoadError::none) << "header byte " << i;
        put(i, bytes[i]);
    }
}

TEST_F(BestFinishFile, RefusesDamagedFiles) {
    std::vector<char> payload = bytes;
    payload[payload.size() / 2] ^= 1;
    EXPECT_EQ(loadCopy(payload), TableLoadError::altered);
    EXPECT_EQ(loadCopy(std::vector<char>(bytes.begin(), bytes.end() - 8)), TableLoadError::truncated);
    std::vector<char> longer = bytes;
    longer.resize(bytes.size() + 8);
    EXPECT_EQ(loadCopy(longer), TableLoadError::badLayout);
    BestFinishTable none;
    EXPECT_EQ(none.load(dir.file("missing.tbl"), winnable()), TableLoadError::cannotOpen);
    WinnableTable notLoaded;
    EXPECT_EQ(none.load(BEST_FINISH_TABLE_FILE, notLoaded), TableLoadError::noWinnableTable);
}

}  // namespace
}  // namespace sol
