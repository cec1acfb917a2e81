#pragma once

// Times the solution search with the processor's free-running cycle counter.
// Readings are kept as 8 bytes and subtracted byte-wise; every floating-point
// step is done in long double (80-bit extended on x86-64), so a 64-bit count
// converts without loss.

#include <array>
#include <cstdint>
#include <functional>

namespace sol {

// One counter reading, or the difference of two: byte 0 holds bits 0-7,
// byte 7 bits 56-63.
struct TCycleCount {
    std::array<std::uint8_t, 8> bytes{};

    friend bool operator==(const TCycleCount&, const TCycleCount&) = default;
};

// The reading that holds `value`.
constexpr TCycleCount makeCycleCount(std::uint64_t value) {
    TCycleCount count;
    for (auto& byte : count.bytes) {
        byte = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return count;
}

// The time-stamp counter on x86; elsewhere the steady clock in nanoseconds,
// which also runs freely and never goes back.
void readCycleCounter(TCycleCount& count);

// difference = later - earlier, modulo 2^64. The inputs are copies, so
// `difference` may be either of the caller's readings.
void subtractCounts(TCycleCount earlier, TCycleCount later, TCycleCount& difference);

// Exact for every 64-bit value.
[[nodiscard]] long double countsToFloat(TCycleCount count);

// Milliseconds since an arbitrary start, modulo 2^32, from the steady clock.
[[nodiscard]] std::uint32_t tickCount();

// Owns the counter rate. The two sources default to the machine's and are
// replaced in tests.
class Stopwatch {
public:
    using TickSource = std::function<std::uint32_t()>;
    using CounterSource = std::function<void(TCycleCount&)>;

    // How long calibration waits, in ticks (milliseconds).
    static constexpr std::uint32_t calibrationMs = 500;

    Stopwatch();
    Stopwatch(TickSource tickSource, CounterSource counterSource);

    // Busy-waits about half a second on the tick count and sets the rate.
    void calibrateStopwatch();

    // The current counter value, from this stopwatch's counter source.
    void read(TCycleCount& count) const;

    // Counter steps per microsecond; 0 until calibrated.
    [[nodiscard]] long double countsPerMicrosecond() const { return rate; }

    // Milliseconds between two readings. Infinite (or NaN for equal readings)
    // before calibration.
    [[nodiscard]] long double elapsedMs(const TCycleCount& start, const TCycleCount& end) const;

private:
    TickSource tick;
    CounterSource counter;
    long double rate = 0.0L;  // counts per microsecond, 0 = not calibrated
};

// One timed stretch on a stopwatch that can be held: the time between a
// hold and its release is left out. Holds may nest; the count stops at the
// first hold and goes on at the last release. Outside a stretch, holds and
// releases read nothing.
class StopwatchLap {
public:
    explicit StopwatchLap(const Stopwatch& stopwatch) : watch(stopwatch) {}

    // Starts counting from zero.
    void start();
    // Ends the stretch: the milliseconds counted, held time left out.
    long double stop();

    void hold();
    void release();

    [[nodiscard]] bool running() const { return started; }
    [[nodiscard]] bool held() const { return holds > 0; }

private:
    const Stopwatch& watch;
    TCycleCount since;           // where the current counted part began
    long double counted = 0.0L;  // ms of the parts already ended
    int holds = 0;
    bool started = false;
};

}  // namespace sol
