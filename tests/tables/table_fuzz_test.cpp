// The loaders of the four tables fed a small well-formed table, then random
// and mutated ones with their checksums made to fit: the seed answers
// exactly what it stores, nothing crashes or reads outside the file (the
// twin of this test runs under the sanitizers), a refused table knows
// nothing, and the inputs reach every kind of refusal.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "tests/sanitized_build.h"
#include "tests/tables/table_fuzz_check.h"
#include "tests/temp_dir.h"

namespace sol::test {
namespace {

// Each case writes a file: a few seconds here. Sanitized, a third of the
// mutated cases; the tests still fail unless they reach every kind of
// refusal.
constexpr int mutatedCases = test::sanitizedBuild ? 500 : 1500, randomCases = 300;

TEST(TableFuzz, TheSeedLoadsAndAnswersWhatItStores) {
    std::vector<std::uint64_t> stored;
    TableFile seed = smallTableFile(stored);
    ASSERT_GE(stored.size(), 60u);
    TempDir dir;
    WinnableLoadError outcome = WinnableLoadError::cannotOpen;
    EXPECT_EQ(checkTableInput(seed, dir.file("seed.tbl"), &outcome), "");
    ASSERT_EQ(outcome, WinnableLoadError::none);

    WinnableTable table;
    ASSERT_EQ(table.load(dir.file("seed.tbl")), WinnableLoadError::none);
    EXPECT_EQ(table.positions(), stored.size());
    std::set<std::uint64_t> keys;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        keys.insert(symmetry::canonicalKey(stored[i]));
        const WinnableTable::Answer a = table.lookUp(stored[i]);
        EXPECT_TRUE(a.winnable) << stored[i];
        EXPECT_EQ(a.goCanFinish, i % 3 == 0) << stored[i];
    }
    for (std::uint64_t occ : probePositions())
        EXPECT_EQ(table.winnable(occ), keys.count(symmetry::canonicalKey(occ)) == 1) << occ;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // One to four changes, half of them to values at the limits, aimed at
    // the first `focus` bytes (the header, and the level table of the
    // table of winnable positions) as often as at the rest; now and then a
    // cut or a longer tail.
    void mutate(TableFile& f, int focus) {
        static constexpr std::array<std::uint8_t, 8> limits = {0, 1, 2, 31, 32, 63, 64, 255};
        for (int n = 1 + below(4); n > 0 && !f.empty(); --n) {
            const int span = below(2) == 0 ? std::min(focus, int(f.size())) : int(f.size());
            unsigned char& x = f[std::size_t(below(span))];
            if (below(2) == 0)
                x = limits[std::size_t(below(int(limits.size())))];
            else
                x ^= std::uint8_t(1u << below(8));
        }
        if (below(10) == 0) f.resize(std::size_t(below(int(f.size()) + 1)));
        if (below(10) == 0) f.resize(f.size() + 8 * std::size_t(1 + below(4)), 0);
    }
    TableFile randomBytes() {
        TableFile f(std::size_t(below(900)));
        for (auto& b : f) b = std::uint8_t(below(256));
        return f;
    }

private:
    std::mt19937 rng;
};

TEST(TableFuzz, MutatedTablesAreRefusedOrReadSoundly) {
    std::vector<std::uint64_t> stored;
    const TableFile seed = smallTableFile(stored);
    TempDir dir;
    const std::string path = dir.file("fuzz.tbl");
    Mutator m(7);
    std::array<int, 7> reached = {};  // by WinnableLoadError
    for (int n = 0; n < mutatedCases; ++n) {
        TableFile input = seed;
        m.mutate(input, int(sizeof(winnable::FileHeader) + winnable::levelCount * sizeof(winnable::LevelEntry)));
        WinnableLoadError e = WinnableLoadError::cannotOpen;
        const std::string fault = checkTableInput(input, path, &e);
        ASSERT_EQ(fault, "") << "mutated case " << n;
        ++reached[std::size_t(e)];
    }
    for (WinnableLoadError e : {WinnableLoadError::none, WinnableLoadError::truncated, WinnableLoadError::notATable,
                                WinnableLoadError::wrongVersion, WinnableLoadError::badLayout})
        EXPECT_GT(reached[std::size_t(e)], 0) << winnableLoadErrorText(e) << ": never reached";
}

TEST(TableFuzz, RandomBytesAreRefused) {
    TempDir dir;
    const std::string path = dir.file("random.tbl");
    Mutator m(8);
    for (int n = 0; n < randomCases; ++n) {
        WinnableLoadError e = WinnableLoadError::none;
        ASSERT_EQ(checkTableInput(m.randomBytes(), path, &e), "") << "random case " << n;
        EXPECT_NE(e, WinnableLoadError::none) << "random case " << n;
    }
}

TEST(TableFuzz, TheFewestSeedLoadsAndAnswersWhatItStores) {
    std::vector<std::uint64_t> stored;
    (void)smallTableFile(stored);
    TempDir dir;
    FewestLoadError outcome = FewestLoadError::cannotOpen;
    EXPECT_EQ(checkFewestInput(smallFewestFile(), dir.file("winnable.tbl"), dir.file("seed.tbl"), &outcome), "");
    ASSERT_EQ(outcome, FewestLoadError::none);

    WinnableTable winnable;
    ASSERT_EQ(winnable.load(dir.file("winnable.tbl")), WinnableLoadError::none);
    FewestTable table;
    ASSERT_EQ(table.load(dir.file("seed.tbl"), winnable), FewestLoadError::none);
    for (std::uint64_t occ : stored) {
        const std::int64_t i = winnable.indexOf(occ);
        ASSERT_GE(i, 0) << occ;
        EXPECT_EQ(table.fewest(occ), std::popcount(occ) + int(i * 7 % 16)) << occ;
    }
}

TEST(TableFuzz, MutatedFewestTablesAreRefusedOrReadSoundly) {
    const TableFile seed = smallFewestFile();
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("fuzz.tbl");
    Mutator m(9);
    std::array<int, 9> reached = {};  // by FewestLoadError
    for (int n = 0; n < mutatedCases; ++n) {
        TableFile input = seed;
        m.mutate(input, int(sizeof(fewest::FileHeader)));
        FewestLoadError e = FewestLoadError::cannotOpen;
        ASSERT_EQ(checkFewestInput(input, winnablePath, path, &e), "") << "mutated case " << n;
        ++reached[std::size_t(e)];
    }
    for (FewestLoadError e :
         {FewestLoadError::none, FewestLoadError::truncated, FewestLoadError::notATable, FewestLoadError::wrongVersion,
          FewestLoadError::badLayout, FewestLoadError::otherWinnableTable})
        EXPECT_GT(reached[std::size_t(e)], 0) << fewestLoadErrorText(e) << ": never reached";
}

TEST(TableFuzz, RandomBytesAreRefusedAsFewestTables) {
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("random.tbl");
    Mutator m(10);
    for (int n = 0; n < randomCases; ++n) {
        FewestLoadError e = FewestLoadError::none;
        ASSERT_EQ(checkFewestInput(m.randomBytes(), winnablePath, path, &e), "") << "random case " << n;
        EXPECT_NE(e, FewestLoadError::none) << "random case " << n;
    }
}

TEST(TableFuzz, TheBestFinishSeedLoadsAndAnswersWhatItStores) {
    std::vector<std::uint64_t> stored;
    (void)smallTableFile(stored);
    TempDir dir;
    BestFinishLoadError outcome = BestFinishLoadError::cannotOpen;
    EXPECT_EQ(checkBestFinishInput(smallBestFinishFile(), dir.file("winnable.tbl"), dir.file("seed.tbl"), &outcome),
              "");
    ASSERT_EQ(outcome, BestFinishLoadError::none);

    WinnableTable winnable;
    ASSERT_EQ(winnable.load(dir.file("winnable.tbl")), WinnableLoadError::none);
    BestFinishTable table;
    ASSERT_EQ(table.load(dir.file("seed.tbl"), winnable), BestFinishLoadError::none);
    for (std::uint64_t occ : stored) {
        const std::int64_t i = winnable.indexOf(occ);
        ASSERT_GE(i, 0) << occ;
        // The seed's positions are their own keys: the edge holes stand as stored.
        BestFinish expected{true, smallFewestBalls[std::size_t(i % 3)], 0};
        if (i % 4 == 0) {
            expected.balls = 1;
            for (std::size_t e = 0; e < bestfinish::edgeHoles.size(); ++e)
                if ((i / 4 % 16) & (1 << e)) expected.holes |= std::uint64_t{1} << bestfinish::edgeHoles[e];
        }
        EXPECT_EQ(table.lookUp(holeBits & ~occ), expected) << occ;
    }
}

TEST(TableFuzz, MutatedBestFinishTablesAreRefusedOrReadSoundly) {
    const TableFile seed = smallBestFinishFile();
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("fuzz.tbl");
    Mutator m(11);
    std::array<int, 9> reached = {};  // by BestFinishLoadError
    for (int n = 0; n < mutatedCases; ++n) {
        TableFile input = seed;
        m.mutate(input, int(sizeof(bestfinish::FileHeader)));
        BestFinishLoadError e = BestFinishLoadError::cannotOpen;
        ASSERT_EQ(checkBestFinishInput(input, winnablePath, path, &e), "") << "mutated case " << n;
        ++reached[std::size_t(e)];
    }
    for (BestFinishLoadError e :
         {BestFinishLoadError::none, BestFinishLoadError::truncated, BestFinishLoadError::notATable,
          BestFinishLoadError::wrongVersion, BestFinishLoadError::badLayout, BestFinishLoadError::otherWinnableTable})
        EXPECT_GT(reached[std::size_t(e)], 0) << bestFinishLoadErrorText(e) << ": never reached";
}

TEST(TableFuzz, RandomBytesAreRefusedAsBestFinishTables) {
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("random.tbl");
    Mutator m(12);
    for (int n = 0; n < randomCases; ++n) {
        BestFinishLoadError e = BestFinishLoadError::none;
        ASSERT_EQ(checkBestFinishInput(m.randomBytes(), winnablePath, path, &e), "") << "random case " << n;
        EXPECT_NE(e, BestFinishLoadError::none) << "random case " << n;
    }
}

TEST(TableFuzz, ThePracticeSeedLoadsAndAnswersWhatItStores) {
    std::vector<std::uint64_t> stored;
    (void)smallTableFile(stored);
    TempDir dir;
    PracticeLoadError outcome = PracticeLoadError::cannotOpen;
    EXPECT_EQ(checkPracticeInput(smallPracticeFile(), dir.file("winnable.tbl"), dir.file("seed.tbl"), &outcome), "");
    ASSERT_EQ(outcome, PracticeLoadError::none);

    WinnableTable winnable;
    ASSERT_EQ(winnable.load(dir.file("winnable.tbl")), WinnableLoadError::none);
    PracticeTable table;
    ASSERT_EQ(table.load(dir.file("seed.tbl"), winnable), PracticeLoadError::none);
    std::set<std::uint64_t> read;
    for (int level = 1; level <= 5; ++level)
        for (std::uint64_t i = 0; i < table.positionsAt(level); ++i) read.insert(table.positionAt(level, i));
    EXPECT_EQ(read, std::set<std::uint64_t>(stored.begin(), stored.end()));
    EXPECT_EQ(table.positions(), stored.size());
}

TEST(TableFuzz, MutatedPracticeTablesAreRefusedOrReadSoundly) {
    const TableFile seed = smallPracticeFile();
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("fuzz.tbl");
    Mutator m(13);
    std::array<int, 9> reached = {};  // by PracticeLoadError
    for (int n = 0; n < mutatedCases; ++n) {
        TableFile input = seed;
        m.mutate(input, int(sizeof(practice::FileHeader)));
        PracticeLoadError e = PracticeLoadError::cannotOpen;
        ASSERT_EQ(checkPracticeInput(input, winnablePath, path, &e), "") << "mutated case " << n;
        ++reached[std::size_t(e)];
    }
    for (PracticeLoadError e :
         {PracticeLoadError::none, PracticeLoadError::truncated, PracticeLoadError::notATable,
          PracticeLoadError::wrongVersion, PracticeLoadError::badLayout, PracticeLoadError::otherWinnableTable})
        EXPECT_GT(reached[std::size_t(e)], 0) << practiceLoadErrorText(e) << ": never reached";
}

TEST(TableFuzz, RandomBytesAreRefusedAsPracticeTables) {
    TempDir dir;
    const std::string winnablePath = dir.file("winnable.tbl"), path = dir.file("random.tbl");
    Mutator m(14);
    for (int n = 0; n < randomCases; ++n) {
        PracticeLoadError e = PracticeLoadError::none;
        ASSERT_EQ(checkPracticeInput(m.randomBytes(), winnablePath, path, &e), "") << "random case " << n;
        EXPECT_NE(e, PracticeLoadError::none) << "random case " << n;
    }
}

}  // namespace
}  // namespace sol::test
