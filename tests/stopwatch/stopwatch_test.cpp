#include "stopwatch/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace sol {

// Bytes as written in the tables below, least significant first.
void PrintTo(const TCycleCount& count, std::ostream* os) {
    for (const auto byte : count.bytes) {
        *os << std::hex << std::setw(2) << std::setfill('0') << int(byte) << ' ';
    }
}

namespace {

using Bytes = std::array<std::uint8_t, 8>;

std::uint64_t valueOf(const TCycleCount& count) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | count.bytes[i];
    }
    return value;
}

// Within a few units in the last place: tight enough that a step done in
// double instead of extended precision shows up.
void expectNearExtended(long double actual, long double expected) {
    const long double tolerance = 4 * std::numeric_limits<long double>::epsilon() * std::fabs(expected);
    EXPECT_LE(std::fabs(actual - expected), tolerance)
        << std::setprecision(25) << "actual " << actual << ", expected " << expected;
}

TEST(CycleCount, MakeCycleCountStoresLeastSignificantByteFirst) {
    const TCycleCount count = makeCycleCount(0x0123456789ABCDEFull);
    EXPECT_EQ(count.bytes, (Bytes{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}));
}

struct SubtractCase {
    const char* what;
    Bytes earlier, later, difference;
};

TEST(SubtractCounts, ByteTable) {
    const SubtractCase cases[] = {
        {"borrow from byte 1", {0xFF, 0, 0, 0, 0, 0, 0, 0}, {0, 0x01, 0, 0, 0, 0, 0, 0}, {0x01, 0, 0, 0, 0, 0, 0, 0}},
        {"later below earlier wraps",
         {0x01, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"borrow runs up to byte 7",
         {0x01, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0x01},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"borrow meets equal bytes",
         {0x01, 0x04, 0, 0, 0, 0, 0, 0},
         {0x00, 0x05, 0, 0, 0, 0, 0, 0},
         {0xFF, 0x00, 0, 0, 0, 0, 0, 0}},
        {"equal readings",
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no borrow anywhere",
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x87}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCycleCount difference;
        subtractCounts(TCycleCount{c.earlier}, TCycleCount{c.later}, difference);
        EXPECT_EQ(difference, TCycleCount{c.difference});
    }
}

TEST(SubtractCounts, AgreesWithModularSubtraction) {
    // Later bytes near the earlier ones, so borrows meet equal and
    // off-by-one bytes often.
    std::mt19937_64 random(20240517);
    std::uniform_int_distribution<int> nudge(-2, 3);
    for (int round = 0; round < 2000; ++round) {
        const std::uint64_t earlier = random();
        TCycleCount later = makeCycleCount(earlier);
        for (auto& byte : later.bytes) {
            const int n = nudge(random);
            byte = n == 3 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>(byte + n);
        }
        TCycleCount difference;
        subtractCounts(makeCycleCount(earlier), later, difference);
        ASSERT_EQ(valueOf(difference), valueOf(later) - earlier)
            << std::hex << "earlier " << earlier << ", later " << valueOf(later);
    }
}

TEST(SubtractCounts, OutputMayBeEitherInput) {
    const std::uint64_t earlier = 0x00000001FFFFFF00ull;
    const std::uint64_t later = 0x0000000200000010ull;
    const std::uint64_t expected = later - earlier;

    TCycleCount a = makeCycleCount(earlier);
    subtractCounts(a, makeCycleCount(later), a);
    EXPECT_EQ(valueOf(a), expected);

    TCycleCount b = makeCycleCount(later);
    subtractCounts(makeCycleCount(earlier), b, b);
    EXPECT_EQ(valueOf(b), expected);
}

TEST(CountsToFloat, ExactAtTheEdges) {
    struct Case {
        const char* what;
        Bytes bytes;
        long double value;
    };
    const Case cases[] = {
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0}, 0.0L},
        {"one", {0x01, 0, 0, 0, 0, 0, 0, 0}, 1.0L},
        {"2^63", {0, 0, 0, 0, 0, 0, 0, 0x80}, std::ldexp(1.0L, 63)},
        {"2^64 - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, static_cast<long double>(UINT64_MAX)},
        {"every byte different",
         {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01},
         static_cast<long double>(0x0123456789ABCDEFull)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countsToFloat(TCycleCount{c.bytes}), c.value);
    }
    // 2^64 - 1 must not round up to 2^64, as it would in double precision.
    EXPECT_LT(countsToFloat(makeCycleCount(UINT64_MAX)), std::ldexp(1.0L, 64));
}

TEST(CountsToFloat, ExactForRandomValues) {
    std::mt19937_64 random(7);
    for (int round = 0; round < 1000; ++round) {
        const std::uint64_t value = random();
        ASSERT_EQ(countsToFloat(makeCycleCount(value)), static_cast<long double>(value)) << std::hex << value;
    }
}

#if defined(__x86_64__) || defined(__i386__)
TEST(ReadCycleCounter, MatchesTheTimeStampCounter) {
    // Swapped halves or bytes would land far outside the bracket.
    const std::uint64_t before = __rdtsc();
    TCycleCount count;
    readCycleCounter(count);
    const std::uint64_t after = __rdtsc();
    EXPECT_LE(before, valueOf(count));
    EXPECT_LE(valueOf(count), after);
}
#endif

// Scripted machine: the tick source returns the listed values in turn; the
// counter runs at countsPerMs from `base`, timed by the last tick value read,
// and logs when it was read.
struct FakeMachine {
    explicit FakeMachine(std::vector<std::uint32_t> script, std::uint64_t counterBase = 0,
                         std::uint64_t counterRate = 1'000'000)
        : ticks(std::move(script)), base(counterBase), countsPerMs(counterRate) {}

    std::vector<std::uint32_t> ticks;
    std::uint64_t base;
    std::uint64_t countsPerMs;

    std::size_t tickReads = 0;
    std::vector<std::size_t> counterReadsAfter;  // tick reads done at each counter read

    std::uint32_t tick() {
        if (tickReads == ticks.size()) {
            ADD_FAILURE() << "tick read past the script";
            return ticks.front() + 1'000'000u;  // ends both waits
        }
        return ticks[tickReads++];
    }

    void counter(TCycleCount& count) {
        counterReadsAfter.push_back(tickReads);
        const std::uint32_t last = tickReads == 0 ? ticks.front() : ticks[tickReads - 1];
        const std::uint32_t ms = last - ticks.front();
        count = makeCycleCount(base + ms * countsPerMs);
    }

    Stopwatch stopwatch() {
        return Stopwatch([this] { return tick(); }, [this](TCycleCount& count) { counter(count); });
    }

    // Time moves on to `t` without the stopwatch reading the tick.
    void advanceTo(std::uint32_t t) {
        ticks.push_back(t);
        tickReads = ticks.size();
    }
};

// t0 read `held` times, then `steps` ticks of `step` ms each (wrapping at 2^32).
std::vector<std::uint32_t> tickScript(std::uint32_t t0, int held, std::uint32_t step, int steps) {
    std::vector<std::uint32_t> ticks(held, t0);
    for (int k = 1; k <= steps; ++k) {
        ticks.push_back(t0 + k * step);
    }
    return ticks;
}

TEST(Stopwatch, FreshStopwatchIsUncalibratedAndReadsItsOwnCounter) {
    FakeMachine machine({1000}, 0x1122334455667788ull);
    const Stopwatch stopwatch = machine.stopwatch();
    EXPECT_EQ(stopwatch.countsPerMicrosecond(), 0.0L);

    TCycleCount count;
    stopwatch.read(count);
    EXPECT_EQ(valueOf(count), 0x1122334455667788ull);
    EXPECT_EQ(machine.tickReads, 0u);
}

struct CalibrationCase {
    const char* what;
    std::vector<std::uint32_t> ticks;
    std::size_t startAfterReads;  // tick reads before the start reading
    std::size_t endAfterReads;    // tick reads before the end reading
    std::uint32_t measuredMs;     // tick distance between the two readings
};

TEST(Stopwatch, CalibrationReadsTheCounterAtTheRightTicks) {
    const CalibrationCase cases[] = {
        // Start at the first new value (1016); target 1000 + 500 from the value
        // before the edge, so the end is at 1512, not at 1528 (edge + 500).
        {"held tick, 16 ms steps", tickScript(1000, 3, 16, 33), 4, 35, 496},
        // A tick of exactly t0 + 500 ends the wait.
        {"lands on the target", {1000, 1001, 1250, 1499, 1500, 1501}, 2, 5, 499},
        // t0 + 500 passes 2^32: still wait until 500 ms have passed, ending at
        // t0 + 512 = 412 after the wrap.
        {"target past 2^32", tickScript(UINT32_MAX - 99, 1, 16, 33), 2, 33, 496},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine(c.ticks);
        Stopwatch stopwatch = machine.stopwatch();
        stopwatch.calibrateStopwatch();

        ASSERT_EQ(machine.counterReadsAfter.size(), 2u);
        EXPECT_EQ(machine.counterReadsAfter[0], c.startAfterReads);
        EXPECT_EQ(machine.counterReadsAfter[1], c.endAfterReads);
        EXPECT_EQ(machine.tickReads, c.endAfterReads);
        const long double counts = static_cast<long double>(c.measuredMs * machine.countsPerMs);
        EXPECT_EQ(stopwatch.countsPerMicrosecond(), counts * 2e-6L);
    }
}

TEST(Stopwatch, RateAndElapsedTimeFromAGigacountCalibration) {
    // 500 ms at 2e6 counts per ms: D = 1e9. The counter passes 2^64 between
    // the two readings.
    FakeMachine machine({1000, 1001, 1501}, UINT64_MAX - 99'999'999, 2'000'000);
    Stopwatch stopwatch = machine.stopwatch();
    stopwatch.calibrateStopwatch();
    expectNearExtended(stopwatch.countsPerMicrosecond(), 2000.0L);

    // 3e6 counts, across the wrap of the counter.
    const TCycleCount start = makeCycleCount(UINT64_MAX - 999'999);
    const TCycleCount end = makeCycleCount(2'000'000);
    expectNearExtended(stopwatch.elapsedMs(start, end), 1.5L);
}

TEST(Stopwatch, RealSourcesMeasureMilliseconds) {
    // The one test on the machine's own sources: calibration busy-waits
    // half a second.
    using Clock = std::chrono::steady_clock;
    Stopwatch stopwatch;
    const auto calibrationStart = Clock::now();
    stopwatch.calibrateStopwatch();
    const auto calibrationTime = Clock::now() - calibrationStart;
    EXPECT_GE(calibrationTime, std::chrono::milliseconds(Stopwatch::calibrationMs - 2));
    ASSERT_GT(stopwatch.countsPerMicrosecond(), 0.0L);

    // A 20 ms busy wait reads as milliseconds, not micro- or whole seconds;
    // the bounds allow for a loaded machine.
    TCycleCount start;
    TCycleCount end;
    stopwatch.read(start);
    const auto waitEnd = Clock::now() + std::chrono::milliseconds(20);
    while (Clock::now() < waitEnd) {
    }
    stopwatch.read(end);
    const long double ms = stopwatch.elapsedMs(start, end);
    EXPECT_GT(ms, 10.0L);
    EXPECT_LT(ms, 2000.0L);
}

enum class LapStep { start, hold, release, stop };

struct LapCase {
    const char* what;
    std::vector<std::pair<LapStep, std::uint32_t>> steps;  // each at a millisecond after calibration
    long double lastStopMs;
};

TEST(StopwatchLap, HeldTimeIsLeftOut) {
    using enum LapStep;
    const LapCase cases[] = {
        {"no hold", {{start, 0}, {stop, 250}}, 250},
        {"one hold", {{start, 0}, {hold, 100}, {release, 2100}, {stop, 2150}}, 150},
        {"nested holds count once",
         {{start, 0}, {hold, 100}, {hold, 300}, {release, 500}, {release, 900}, {stop, 1000}},
         200},
        {"stopped while held", {{start, 0}, {hold, 100}, {stop, 3000}}, 100},
        {"held before the start", {{hold, 0}, {start, 50}, {release, 400}, {stop, 450}}, 50},
        {"a release without a hold", {{release, 0}, {start, 10}, {hold, 20}, {release, 70}, {stop, 100}}, 40},
        {"the next lap starts from zero",
         {{start, 0}, {hold, 10}, {release, 50}, {stop, 100}, {start, 200}, {stop, 260}},
         60},
    };
    for (const LapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // 1e6 counts per ms, calibrated exactly (see the gigacount case).
        FakeMachine machine({1000, 1001, 1501});
        Stopwatch stopwatch = machine.stopwatch();
        stopwatch.calibrateStopwatch();
        StopwatchLap lap(stopwatch);
        long double last = -1;
        for (const auto& [step, ms] : c.steps) {
            machine.advanceTo(2000 + ms);
            switch (step) {
            case start:
                lap.start();
                break;
            case hold:
                lap.hold();
                break;
            case release:
                lap.release();
                break;
            case stop:
                last = lap.stop();
                break;
            }
        }
        EXPECT_NEAR(double(last), double(c.lastStopMs), 1e-9);
        EXPECT_FALSE(lap.running());
    }
}

}  // namespace

}  // namespace sol
