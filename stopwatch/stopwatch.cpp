#include "stopwatch/stopwatch.h"

#include <chrono>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace sol {

namespace {

// 1 / 5e5: calibration takes the interval from the tick edge to the target as
// exactly 500 ms, that is 5e5 microseconds.
constexpr long double inverseCalibrationUs = 2e-6L;

constexpr long double microsecondsPerMs = 1000.0L;

}  // namespace

void readCycleCounter(TCycleCount& count) {
#if defined(__x86_64__) || defined(__i386__)
    const std::uint64_t value = __rdtsc();
    auto storeHalf = [&count](std::uint32_t half, int first) {
        for (int i = 0; i < 4; ++i) {
            count.bytes[first + i] = static_cast<std::uint8_t>(half >> (8 * i));
        }
    };
    storeHalf(static_cast<std::uint32_t>(value), 0);
    storeHalf(static_cast<std::uint32_t>(value >> 32), 4);
#else
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    count =
        makeCycleCount(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
#endif
}

void subtractCounts(TCycleCount earlier, TCycleCount later, TCycleCount& difference) {
    int borrow = 0;
    for (std::size_t i = 0; i < earlier.bytes.size(); ++i) {
        const int e = earlier.bytes[i] + borrow;
        const int l = later.bytes[i];
        if (e > l) {
            difference.bytes[i] = static_cast<std::uint8_t>(l + 256 - e);
            borrow = 1;
        } else {
            difference.bytes[i] = static_cast<std::uint8_t>(l - e);
            borrow = 0;
        }
    }
    // The borrow out of the top byte is dropped: the result wraps modulo 2^64.
}

long double countsToFloat(TCycleCount count) {
    // Every partial sum is an integer below 2^64, which the 64-bit mantissa
    // holds exactly.
    long double sum = 0.0L;
    long double weight = 1.0L;
    for (const std::uint8_t byte : count.bytes) {
        sum += byte * weight;
        weight *= 256.0L;
    }
    return sum;
}

std::uint32_t tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Stopwatch::Stopwatch() : Stopwatch(&tickCount, &readCycleCounter) {}

Stopwatch::Stopwatch(TickSource tickSource, CounterSource counterSource)
    : tick(std::move(tickSource)), counter(std::move(counterSource)) {}

void Stopwatch::calibrateStopwatch() {
    // Wait for a tick edge, so the interval starts where the tick count
    // has just changed rather than somewhere inside a tick.
    const std::uint32_t t0 = tick();
    while (tick() == t0) {
    }

    // The start reading, taken right at the edge.
    TCycleCount start;
    counter(start);

    // Wait until 500 ms have passed since t0, the value before the edge.
    // Counting the unsigned distance from t0, rather than comparing with
    // t0 + 500, keeps waiting when t0 + 500 passes 2^32.
    while (static_cast<std::uint32_t>(tick() - t0) < calibrationMs) {
    }

    // The end reading; the interval is taken as exactly 500 ms.
    TCycleCount end;
    counter(end);
    TCycleCount difference;
    subtractCounts(start, end, difference);
    rate = countsToFloat(difference) * inverseCalibrationUs;
}

void Stopwatch::read(TCycleCount& count) const { counter(count); }

long double Stopwatch::elapsedMs(const TCycleCount& start, const TCycleCount& end) const {
    TCycleCount difference;
    subtractCounts(start, end, difference);
    return countsToFloat(difference) / (rate * microsecondsPerMs);
}

void StopwatchLap::start() {
    started = true;
    counted = 0.0L;
    if (holds == 0) watch.read(since);
}

long double StopwatchLap::stop() {
    if (started && holds == 0) {
        TCycleCount now;
        watch.read(now);
        counted += watch.elapsedMs(since, now);
    }
    started = false;
    return counted;
}

void StopwatchLap::hold() {
    if (++holds != 1 || !started) return;
    TCycleCount now;
    watch.read(now);
    counted += watch.elapsedMs(since, now);
}

void StopwatchLap::release() {
    if (holds == 0 || --holds != 0 || !started) return;
    watch.read(since);
}

}  // namespace sol
