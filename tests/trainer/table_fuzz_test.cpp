// The loader of the table of winnable positions fed a small well-formed
// table, then random and mutated ones with their checksums made to fit:
// the seed answers exactly what it stores, nothing crashes or reads outside
// the file (the twin of this test runs under the sanitizers), a refused
// table knows nothing, and the inputs reach every kind of refusal.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "tests/temp_dir.h"
#include "tests/trainer/table_fuzz_check.h"

namespace sol::test {
namespace {

// Each case writes a file: a few seconds here and under the sanitizers.
constexpr int mutatedCases = 1500, randomCases = 300;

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
    // the header and the level table as often as at the rest; now and
    // then a cut or a longer tail.
    void mutate(TableFile& f) {
        static constexpr std::array<std::uint8_t, 8> limits = {0, 1, 2, 31, 32, 63, 64, 255};
        const int headerAndLevels = int(sizeof(winnable::FileHeader) + winnable::levelCount * 16);
        for (int n = 1 + below(4); n > 0 && !f.empty(); --n) {
            const int span = below(2) == 0 ? std::min(headerAndLevels, int(f.size())) : int(f.size());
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
        m.mutate(input);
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

}  // namespace
}  // namespace sol::test
