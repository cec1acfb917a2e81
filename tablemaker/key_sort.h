// Many look-ups in one ball count at once. A ball count's positions take
// tens of megabytes, far more than the caches: looked up one by one at
// random, nearly every look-up waits on memory. Sorted by key first and
// then walked beside the ball count's keys (which the table lists in
// order), the same look-ups read both arrays once, front to back.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/board.h"
#include "memory/mapped_array.h"

namespace sol::keysort {

using Bits = std::uint64_t;

// A query: a key (symmetry::packHoles, 33 bits) above a tag that says
// which look-up it is.
inline constexpr int tagBits = 64 - holeCount;
inline constexpr Bits tagMask = (Bits{1} << tagBits) - 1;
constexpr Bits query(Bits key, Bits tag) { return key << tagBits | tag; }
constexpr Bits keyOf(Bits q) { return q >> tagBits; }
constexpr Bits tagOf(Bits q) { return q & tagMask; }

// The key in digits of eleven bits, the lowest first.
inline constexpr int digitBits = 11, keyDigits = 3;
static_assert(digitBits * keyDigits == holeCount);
inline constexpr std::size_t digitValues = std::size_t{1} << digitBits;

// Sorts n words by `digits` digits of eleven bits, the lowest at bit
// `shift`, least significant digit first: a pass per digit, each reading
// and writing the words once. They end in `data` or in `scratch` (n more
// words): the one returned.
template <class Word>
Word* sortDigits(Word* data, Word* scratch, std::size_t n, int digits, int shift = tagBits) {
    constexpr int most = (int(sizeof(Word)) * 8 + digitBits - 1) / digitBits;
    const auto digit = [shift](Word w, int d) { return std::size_t(w >> (shift + digitBits * d)) & (digitValues - 1); };
    if (n == 0) return data;
    std::array<std::array<std::size_t, digitValues>, most> counts = {};
    for (std::size_t i = 0; i < n; ++i)
        for (int d = 0; d < digits; ++d) ++counts[std::size_t(d)][digit(data[i], d)];
    for (int d = 0; d < digits; ++d) {
        std::array<std::size_t, digitValues>& at = counts[std::size_t(d)];
        if (at[digit(data[0], d)] == n) continue;  // one digit for all: nothing moves
        std::size_t sum = 0;
        for (std::size_t& c : at) sum += std::exchange(c, sum);
        for (std::size_t i = 0; i < n; ++i) scratch[at[digit(data[i], d)]++] = data[i];
        std::swap(data, scratch);
    }
    return data;
}

// Sorts queries by key. `scratch` is the caller's room, kept between
// calls so that no pass faults its pages in again.
inline void sortByKey(MappedArray<Bits>& queries, MappedArray<Bits>& scratch) {
    if (queries.size() < 256) {
        std::sort(queries.begin(), queries.end());
        return;
    }
    scratch.resizeForOverwrite(queries.size());
    if (sortDigits(queries.begin(), scratch.begin(), queries.size(), keyDigits) != queries.begin())
        queries.swap(scratch);
}

inline constexpr std::size_t absent = SIZE_MAX;

// Calls found(i, at) for each query i of `queries` (sorted by key) with the
// place of its key in `keys` (sorted, each once), or `absent`. The key is
// read before the call, which may overwrite the query.
template <class Found>
void findSorted(const MappedArray<Bits>& queries, const Bits* keys, std::size_t count, Found&& found) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const Bits key = keyOf(queries[i]);
        if (at < count && keys[at] < key) {
            // Queries far sparser than the keys skip ahead by doubling
            // steps rather than walking every key between them.
            std::size_t lo = at + 1, step = 1;
            while (lo + step <= count && keys[lo + step - 1] < key) {
                lo += step;
                step *= 2;
            }
            at = std::size_t(std::lower_bound(keys + lo, keys + std::min(count, lo + step - 1), key) - keys);
        }
        found(i, at < count && keys[at] == key ? at : absent);
    }
}

}  // namespace sol::keysort
