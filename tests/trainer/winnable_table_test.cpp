// The table of winnable positions made by the build: its counts, both of
// its answers against forward searches that know nothing of it (every
// legal jump; the class rule with the filter off) on random positions of
// every ball count and on positions played from every preset, and the
// files it must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/board_symmetry.h"
#include "engine/engine.h"
#include "tests/built_winnable_table.h"
#include "tests/temp_dir.h"
#include "tests/trainer/position_bits.h"
#include "trainer/trainer_questions.h"
#include "trainer/winnable_format.h"
#include "trainer/winnable_table.h"

namespace sol {
namespace {

using Bits = WinnableTable::Bits;

using test::bit;
using test::holes;
using test::jumpCells;
using test::parityAllows;

const WinnableTable& table() { return test::builtWinnableTable(); }

bool keepsClassRule(Bits occ) {
    int count[4] = {};
    for (int c = 1; c <= cellCount; ++c)
        if (occ & bit(c)) ++count[cellClass[c]];
    return count[1] >= 1 && count[2] >= count[3];
}

// Forward depth-first searches from the position itself, remembering every
// answer under the key shared by a position's images. A search that meets
// more than `budget` new positions gives up (and remembers nothing of it):
// the lost positions of a big game can take millions.
class ForwardSearch {
public:
    struct GaveUp {};
    explicit ForwardSearch(std::size_t budget) : budget(budget) {}
    void startQuery() { met = 0; }

    // Legal jumps down to one ball in the centre.
    bool winnable(Bits occ) {
        if (std::popcount(occ) == 1) return occ == bit(centreCell);
        if (!parityAllows(occ)) return false;
        const Bits key = symmetry::canonicalKey(occ);
        if (auto it = trueGame.find(key); it != trueGame.end()) return it->second;
        if (++met > budget) throw GaveUp{};
        bool found = false;
        for (int j = 1; j <= jumpCount && !found; ++j)
            if (fits(occ, jumpTable[j])) found = winnable(occ ^ jumpCells(jumpTable[j]));
        return trueGame[key] = found;
    }
    // The search's own question: a solution by jumps the class rule keeps;
    // one ball in the centre already is no solution.
    bool goFinishes(Bits occ) {
        if (!parityAllows(occ)) return false;
        const Bits key = symmetry::canonicalKey(occ);
        if (auto it = goRules.find(key); it != goRules.end()) return it->second;
        if (++met > budget) throw GaveUp{};
        bool found = false;
        for (int j = 1; j <= jumpCount && !found; ++j) {
            if (!fits(occ, jumpTable[j])) continue;
            const Bits after = occ ^ jumpCells(jumpTable[j]);
            if (keepsClassRule(after)) found = after == bit(centreCell) || goFinishes(after);
        }
        return goRules[key] = found;
    }

private:
    static bool fits(Bits occ, const TJump& j) { return (occ & jumpCells(j)) == (bit(j.from) | bit(j.over)); }
    std::unordered_map<Bits, bool> trueGame, goRules;
    std::size_t budget, met = 0;
};

TEST(WinnableTable, HoldsEveryWinnablePositionOnceUpToTheImages) {
    const WinnableTable& t = table();
    ASSERT_TRUE(t.loaded());
    // Published: the positions reachable from the start of "solitair", which
    // reversing time are exactly those from which the centre is reachable.
    EXPECT_EQ(t.positions(), 23'475'688u);
    std::uint64_t largest = 0, sum = 0;
    for (int balls = 0; balls <= holeCount; ++balls) {
        largest = std::max(largest, t.levelSize(balls));
        sum += t.levelSize(balls);
    }
    EXPECT_EQ(largest, 3'626'632u);
    EXPECT_EQ(sum, t.positions());
    EXPECT_EQ(t.levelSize(1), 1u);
    EXPECT_EQ(t.levelSize(33), 0u);
    EXPECT_EQ(t.ruleKeptPositions(), 22'638'298u);
    EXPECT_LT(t.goPositions(), t.positions());
    EXPECT_LE(t.bytes(), std::size_t{48} << 20);
}

TEST(WinnableTable, KnownPositions) {
    const WinnableTable& t = table();
    struct Case {
        const char* what;
        std::vector<int> cells;
        bool winnable, goCanFinish;
    };
    std::vector<int> solitair;
    for (int c : holes())
        if (c != centreCell) solitair.push_back(c);
    const Case cases[] = {
        {"solitair", solitair, true, true},
        {"one ball in the centre: won, but GO reports no solution of no moves", {25}, true, false},
        {"one ball elsewhere", {24}, false, false},
        {"two balls jumping into the centre", {11, 18}, true, true},
        {"the class rule refuses the only way (29, 42, 9, 7, 32)", {11, 17, 20, 21, 23, 26}, true, false},
        {"fails the parity test", {3, 4}, false, false},
        {"the full board: no jump at all", holes(), false, false},
        {"the empty board", {}, false, false},
    };
    for (const Case& c : cases) {
        Bits occ = 0;
        for (int cell : c.cells) occ |= bit(cell);
        const WinnableTable::Answer a = t.lookUp(occ);
        EXPECT_EQ(a.winnable, c.winnable) << c.what;
        EXPECT_EQ(a.goCanFinish, c.goCanFinish) << c.what;
        // Every image answers alike.
        for (int k = 0; k < 8; ++k) {
            Bits image = 0;
            for (int cell : c.cells) image |= bit(symmetry::imageCell(cell, k));
            EXPECT_EQ(t.winnable(image), c.winnable) << c.what << ", image " << k;
            EXPECT_EQ(t.goCanFinish(image), c.goCanFinish) << c.what << ", image " << k;
        }
    }
}

TEST(WinnableTable, TheClassRuleIsTheSameOnEveryImage) {
    // GO's bit is stored once for all images: the rule must not tell them apart.
    std::mt19937_64 random(5);
    const std::vector<int> h = holes();
    for (int n = 0; n < 2000; ++n) {
        Bits position = 0;
        for (int c : h)
            if (random() & 1) position |= bit(c);
        for (int k = 1; k < 8; ++k) {
            Bits image = 0;
            for (int c : h)
                if (position & bit(c)) image |= bit(symmetry::imageCell(c, k));
            ASSERT_EQ(keepsClassRule(image), keepsClassRule(position));
        }
    }
}

// Both answers against the forward searches; false when they gave up.
bool expectAgrees(ForwardSearch& forward, Bits occ, int& winnableSeen, int& goSeen) {
    const WinnableTable::Answer a = table().lookUp(occ);
    bool w = false, g = false;
    try {
        forward.startQuery();
        w = forward.winnable(occ);
        forward.startQuery();
        g = forward.goFinishes(occ);
    } catch (const ForwardSearch::GaveUp&) {
        return false;
    }
    EXPECT_EQ(a.winnable, w) << "position " << occ;
    EXPECT_EQ(a.goCanFinish, g) << "position " << occ;
    winnableSeen += w;
    goSeen += g;
    return true;
}

// A forward search gives up after this many new positions; below it the
// lost positions of large games are not answered, and are not counted.
constexpr std::size_t forwardBudget = 20'000;
#ifdef SEARCH_TESTS_SANITIZED
constexpr int playouts = 2;
#else
constexpr int playouts = 4;
#endif

TEST(WinnableTable, AgreesWithForwardSearchesOnRandomPositionsOfEveryBallCount) {
    ASSERT_TRUE(table().loaded());
    // The lost ones among many balls are the costly ones: a smaller budget,
    // and the playouts below cover those counts as well.
    ForwardSearch forward(forwardBudget / 4);
    std::mt19937 random(18);
    std::vector<int> h = holes();
    int winnableSeen = 0, goSeen = 0, total = 0;
    for (int balls = 1; balls <= holeCount; ++balls) {
        int checked = 0;
        for (int tries = 0; tries < 8; ++tries) {
            // Only positions that pass both parity tests: the others the
            // forward search answers without a move.
            // (The full board fails them: then any position.)
            Bits occ = 0;
            for (int draw = 0; draw < 100 && (draw == 0 || !parityAllows(occ)); ++draw) {
                std::shuffle(h.begin(), h.end(), random);
                occ = 0;
                for (int k = 0; k < balls; ++k) occ |= bit(h[k]);
            }
            checked += expectAgrees(forward, occ, winnableSeen, goSeen);
            if (::testing::Test::HasFailure()) return;
        }
        if (balls <= 16) {
            EXPECT_GE(checked, 4) << balls << " balls";
        }
        total += checked;
    }
    EXPECT_GT(total, 150);
    // Random balls are mostly lost; both answers must have been met true.
    EXPECT_GT(winnableSeen, 10);
    EXPECT_GT(goSeen, 10);
}

TEST(WinnableTable, AgreesWithForwardSearchesOnGamesPlayedFromEveryPreset) {
    ASSERT_TRUE(table().loaded());
    ForwardSearch forward(forwardBudget);
    std::mt19937 random(1812);
    int winnableSeen = 0, goSeen = 0, lostSeen = 0;
    std::array<int, holeCount + 1> checked = {};
    for (int game = 1; game <= presetGameCount; ++game) {
        for (int playout = 0; playout < playouts; ++playout) {
            Bits occ = 0;
            for (int r = 1; r <= boardSide; ++r)
                for (int c = 1; c <= boardSide; ++c)
                    if (gameRows[game][r] & columnBit(c)) occ |= bit(cellOf(r, c));
            // Random legal jumps to the end, each position on the way checked.
            for (;;) {
                const int w = winnableSeen;
                const bool answered = expectAgrees(forward, occ, winnableSeen, goSeen);
                checked[std::popcount(occ)] += answered;
                lostSeen += answered && w == winnableSeen;
                if (::testing::Test::HasFailure()) return;
                std::vector<int> legal;
                for (int j = 1; j <= jumpCount; ++j)
                    if ((occ & jumpCells(jumpTable[j])) == (bit(jumpTable[j].from) | bit(jumpTable[j].over)))
                        legal.push_back(j);
                if (legal.empty()) break;
                occ ^= jumpCells(jumpTable[legal[random() % legal.size()]]);
            }
        }
    }
    // The forward searches answer every winnable position met, and lost
    // ones of every size but the largest.
    for (int b = 1; b <= 25; ++b) EXPECT_GT(checked[b], 0) << b << " balls";
    EXPECT_GT(winnableSeen, 20 * playouts);
    EXPECT_GT(goSeen, 20 * playouts);
    EXPECT_GT(lostSeen, 20 * playouts);
}

TEST(WinnableTable, JudgesEveryLegalJump) {
    const WinnableTable& t = table();
    // "cross": 11, 17, 18, 19, 25, 32. Jump 8 (11 over 18 to 25) cannot
    // fit; the legal ones in number order, checked against the table itself
    // and the rule counted by hand for jump 21 (18 over 17 to 16): class 2
    // loses a ball, leaving 2, 1, 2, which the rule refuses.
    NoEffects fx;
    Engine engine{fx};
    engine.loadPresetGame(1);
    engine.newGame();
    const TBallMap& balls = engine.state().balls;
    const JumpVerdicts v = judgeLegalJumps(t, balls);
    std::vector<int> legal;
    for (int j = 1; j <= jumpCount; ++j)
        if (jumpFits(balls, jumpTable[j])) legal.push_back(j);
    ASSERT_EQ(v.count, int(legal.size()));
    const Bits occ = ballBitsOf(balls);
    for (int k = 0; k < v.count; ++k) {
        const JumpVerdict& x = v.list[k];
        ASSERT_EQ(x.jump, legal[k]);
        const Bits after = occ ^ jumpCells(jumpTable[x.jump]);
        EXPECT_EQ(x.winnable, t.winnable(after)) << int(x.jump);
        EXPECT_EQ(x.goFinishes, t.goCanFinish(after)) << int(x.jump);
        EXPECT_EQ(x.classRefused, !keepsClassRule(after)) << int(x.jump);
    }
    // Its two solutions start with jumps 19 and 21: both keep it winnable.
    int kept = 0;
    for (int k = 0; k < v.count; ++k) kept += v.list[k].winnable;
    EXPECT_GE(kept, 2);

    // The last jump into the centre: GO finishes with it.
    TBallMap two = {};
    two[11] = two[18] = 1;
    const JumpVerdicts last = judgeLegalJumps(t, two);
    ASSERT_EQ(last.count, 2);  // 11 over 18 to 25, 18 over 11 to 4
    EXPECT_TRUE(last.list[0].winnable && last.list[0].goFinishes && !last.list[0].classRefused);
    EXPECT_FALSE(last.list[1].winnable || last.list[1].goFinishes);
}

std::vector<char> tableBytes() {
    std::ifstream in(WINNABLE_TABLE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The trainer's questions along "solitair" played by hand: the first eight
// jumps keep it winnable (13, 42, 66 and 75 would keep it so after them),
// the ninth loses it and the tenth is played in a lost game.
TEST(WinnableTable, TheTrainersQuestionsAlongAGameThatIsLost) {
    const int jumps[] = {32, 7, 25, 9, 60, 39, 46, 31, 51, 64};
    NoEffects fx;
    Engine engine{fx};
    engine.loadPresetGame(defaultGameNr);
    engine.newGame();
    const WinnableTable none;
    EXPECT_TRUE(winnableNow(engine, table()));
    EXPECT_EQ(winningJumps(engine, table()).count, 4);
    EXPECT_EQ(movesBackToWinnable(engine, none), -1);
    const struct {
        bool winnable;
        int movesBack;
        bool lost;  // by the move just played
    } after[] = {{true, 0, false}, {true, 0, false}, {true, 0, false}, {true, 0, false}, {true, 0, false},
                 {true, 0, false}, {true, 0, false}, {true, 0, false}, {false, 1, true}, {false, 2, false}};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE("after " + std::to_string(k + 1) + " jumps");
        const TJump& j = Engine::jump(TJumpNr(jumps[k]));
        ASSERT_EQ(engine.playHandMove(j.from, j.to), THandMove::played);
        EXPECT_EQ(winnableNow(engine, table()), after[k].winnable);
        EXPECT_EQ(movesBackToWinnable(engine, table()), after[k].movesBack);
        EXPECT_EQ(lastMoveLostTheGame(engine, table()), after[k].lost);
        EXPECT_FALSE(lastMoveLostTheGame(engine, none));
        if (k == 7) {
            const TJumpList w = winningJumps(engine, table());
            EXPECT_EQ(std::vector<int>(w.jumps.begin(), w.jumps.begin() + w.count), (std::vector<int>{13, 42, 66, 75}));
        }
        if (!after[k].winnable) {
            EXPECT_EQ(winningJumps(engine, table()).count, 0);
        }
    }
}

void writeFile(const std::string& path, const std::vector<char>& bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(size));
}

TEST(WinnableTable, RefusesMissingCutShortAlteredAndForeignFiles) {
    const std::vector<char> good = tableBytes();
    ASSERT_GT(good.size(), sizeof(winnable::FileHeader));
    test::TempDir dir;
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t flip;  // byte changed, or none
        WinnableLoadError expected;
    };
    const std::size_t none = std::size_t(-1), header = sizeof(winnable::FileHeader);
    const Case cases[] = {
        {"whole", good.size(), none, WinnableLoadError::none},
        {"cut short by one byte", good.size() - 1, none, WinnableLoadError::truncated},
        {"only half of it", good.size() / 2, none, WinnableLoadError::truncated},
        {"only part of the header", header / 2, none, WinnableLoadError::truncated},
        {"empty", 0, none, WinnableLoadError::truncated},
        {"a byte of the bit stream changed", good.size(), good.size() / 2, WinnableLoadError::altered},
        {"a byte of the level table changed", good.size(), header + 3, WinnableLoadError::altered},
        {"the last byte changed", good.size(), good.size() - 1, WinnableLoadError::altered},
        {"another magic", good.size(), 0, WinnableLoadError::notATable},
        {"another version", good.size(), 8, WinnableLoadError::wrongVersion},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        if (c.flip != none) bytes[c.flip] = char(bytes[c.flip] ^ 0x10);
        const std::string path = dir.file("table");
        writeFile(path, bytes, c.size);
        WinnableTable t;
        EXPECT_EQ(t.load(path), c.expected) << c.what;
        EXPECT_EQ(t.loaded(), c.expected == WinnableLoadError::none) << c.what;
        // A refused table knows nothing, and says so by saying "lost".
        EXPECT_EQ(t.winnable(bit(11) | bit(18)), c.expected == WinnableLoadError::none) << c.what;
    }
    WinnableTable t;
    EXPECT_EQ(t.load(dir.file("nothing here")), WinnableLoadError::cannotOpen);
    EXPECT_FALSE(t.loaded());
}

TEST(WinnableTable, TheEnvironmentChoosesTheFileAndAProblemIsOneLine) {
    test::TempDir dir;
    const std::string missing = dir.file("missing.tbl");
    ASSERT_EQ(setenv("SOLITAIRE_WINNABLE_TABLE", missing.c_str(), 1), 0);
    EXPECT_EQ(winnableTablePlaces(), std::vector<std::string>{missing});
    WinnableTable t;
    std::string problem;
    EXPECT_FALSE(loadWinnableTable(t, problem));
    EXPECT_NE(problem.find(missing), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    ASSERT_EQ(setenv("SOLITAIRE_WINNABLE_TABLE", WINNABLE_TABLE_FILE, 1), 0);
    problem.clear();
    EXPECT_TRUE(loadWinnableTable(t, problem)) << problem;
    unsetenv("SOLITAIRE_WINNABLE_TABLE");
    // Without it, the build's own file is among the places.
    const std::vector<std::string> places = winnableTablePlaces();
    EXPECT_NE(std::find(places.begin(), places.end(), std::string(WINNABLE_TABLE_FILE)), places.end());
}

}  // namespace
}  // namespace sol
