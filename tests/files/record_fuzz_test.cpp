// The game-file decoder and loading into the engine, fed random and mutated
// records of 0..200 bytes: nothing crashes (the twin of this test runs under
// the sanitizers), a refused record changes nothing, and an accepted one
// stays within the ranges the engine relies on while it is loaded and played.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "tests/files/record_fuzz_check.h"

namespace sol::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t maxInput = 200;
constexpr int casesPerKind = 20000;  // a few seconds under the sanitizers

class RecordSource {
public:
    explicit RecordSource(unsigned seed) : rng(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::uint8_t anyByte() { return std::uint8_t(below(256)); }

    Bytes randomBytes() {
        Bytes b(std::size_t(below(int(maxInput) + 1)));
        for (auto& x : b) x = anyByte();
        return b;
    }

    // A record the program could have written: a preset or a random start
    // position, then random legal jumps; the slots after the last move and
    // the first free move are random within what a file may hold.
    Bytes playedRecord() {
        TGameRecord r;
        const bool preset = below(2) == 0;
        const int game = 1 + below(presetGameCount);
        for (int c = 1; c <= cellCount; ++c) {
            const int row = (c - 1) / boardSide + 1, column = (c - 1) % boardSide + 1;
            const bool ball = preset ? (gameRows[game][row] >> (boardSide - column)) & 1 : below(3) != 0;
            r.startBalls[c - 1] = isHole(c) && ball ? 1 : 0;
        }
        TBallMap balls = {};
        for (int c = 1; c <= cellCount; ++c) balls[c] = r.startBalls[c - 1];
        const int wanted = below(moveSlots + 1);
        int played = 0;
        while (played < wanted) {
            std::vector<int> legal;
            for (int j = 1; j <= jumpCount; ++j)
                if (jumpFits(balls, jumpTable[j])) legal.push_back(j);
            if (legal.empty()) break;
            const int j = legal[std::size_t(below(int(legal.size())))];
            applyJump(balls, jumpTable[j]);
            r.moveList[std::size_t(played++)] = std::uint8_t(j);
        }
        for (int k = played; k < moveSlots; ++k) r.moveList[std::size_t(k)] = anyByte();
        r.lastMove = std::uint8_t(played);
        r.firstFreeMove = std::uint8_t(below(played + 2));
        const TGameBytes bytes = encodeGameRecord(r);
        return Bytes(bytes.begin(), bytes.end());
    }

    // One to three byte changes, aimed at the limits half of the time, and
    // now and then a cut or a longer tail.
    void mutate(Bytes& b) {
        static constexpr std::array<std::uint8_t, 10> limits = {0, 1, 2, 30, 31, 32, 75, 76, 77, 255};
        for (int n = 1 + below(3); n > 0 && !b.empty(); --n) {
            std::uint8_t& x = b[std::size_t(below(int(b.size())))];
            switch (below(3)) {
            case 0:
                x = limits[std::size_t(below(int(limits.size())))];
                break;
            case 1:
                x ^= std::uint8_t(1u << below(8));
                break;
            default:
                x = anyByte();
                break;
            }
        }
        if (below(8) == 0) b.resize(std::size_t(below(int(b.size()) + 1)));
        if (below(8) == 0)
            while (b.size() < maxInput && below(4) != 0) b.push_back(anyByte());
    }

private:
    std::mt19937 rng;
};

// Which outcomes a batch reached, so a generator that never gets past the
// first check shows up.
struct Reached {
    std::array<int, 5> byError = {};  // indexed by TRecordError
    void note(const Bytes& b) {
        TGameRecord r;
        ++byError[std::size_t(decodeGameRecord(b, r))];
    }
};

void expectSound(const Bytes& input, const char* kind, int n) {
    const std::string fault = checkRecordInput(input);
    EXPECT_TRUE(fault.empty()) << kind << " case " << n << " (" << input.size() << " bytes): " << fault;
}

TEST(RecordFuzz, RandomBytesAreRefusedOrSound) {
    RecordSource source(1);
    Reached reached;
    for (int n = 0; n < casesPerKind; ++n) {
        const Bytes input = source.randomBytes();
        expectSound(input, "random", n);
        reached.note(input);
    }
    EXPECT_GT(reached.byError[std::size_t(TRecordError::tooShort)], 0);
    EXPECT_GT(reached.byError[std::size_t(TRecordError::outOfRange)], 0);
}

TEST(RecordFuzz, PlayedGamesAreAcceptedAndLoadSoundly) {
    RecordSource source(2);
    for (int n = 0; n < casesPerKind; ++n) {
        const Bytes input = source.playedRecord();
        TGameRecord r;
        ASSERT_EQ(decodeGameRecord(input, r), TRecordError::none) << "a legal game refused, case " << n;
        expectSound(input, "played", n);
    }
}

TEST(RecordFuzz, MutatedGamesAreRefusedOrSound) {
    RecordSource source(3);
    Reached reached;
    for (int n = 0; n < casesPerKind; ++n) {
        Bytes input = source.playedRecord();
        source.mutate(input);
        expectSound(input, "mutated", n);
        reached.note(input);
    }
    for (TRecordError e :
         {TRecordError::none, TRecordError::tooShort, TRecordError::outOfRange, TRecordError::illegalMove})
        EXPECT_GT(reached.byError[std::size_t(e)], 0) << "outcome " << int(e) << " never reached";
}

}  // namespace
}  // namespace sol::test
