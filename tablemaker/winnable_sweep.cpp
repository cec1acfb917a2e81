#include "tablemaker/winnable_sweep.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/board_symmetry.h"
#include "tablemaker/key_grid.h"
#include "tablemaker/side_by_side.h"
#include "tables/winnable_format.h"

namespace sol::winnable {

namespace {

using Bits = std::uint64_t;

// Positions are grid words here (row r in byte r, column c in bit c of
// it), so that the eight images are a few shifts each.
using keygrid::gridBit;

struct GridJump {
    Bits cells;   // from | over | to
    Bits landed;  // to: the only ball of the three after the jump
};

constexpr std::array<GridJump, jumpCount + 1> makeGridJumps() {
    std::array<GridJump, jumpCount + 1> g = {};
    for (int j = 1; j <= jumpCount; ++j) {
        const TJump& jp = jumpTable[j];
        g[j] = {gridBit(jp.from) | gridBit(jp.over) | gridBit(jp.to), gridBit(jp.to)};
    }
    return g;
}
constexpr auto gridJumps = makeGridJumps();

constexpr std::array<Bits, 4> makeGridClasses() {
    std::array<Bits, 4> c = {};
    for (int cell = 1; cell <= cellCount; ++cell)
        if (isHole(cell)) c[cellClass[cell]] |= gridBit(cell);
    return c;
}
constexpr auto gridClasses = makeGridClasses();

using symmetry::smallestImage;

// The class rule on a position a jump left. The images keep every class
// (board_symmetry.h), so the rule holds for all of them or none.
inline bool keepsClassRule(Bits g) {
    return classRuleHolds(std::popcount(g & gridClasses[1]), std::popcount(g & gridClasses[2]),
                          std::popcount(g & gridClasses[3]));
}

// An open-addressing set of nonzero words that grows as it fills.
class KeySet {
public:
    KeySet() { slots.assign(std::size_t{1} << bitsUsed, 0); }
    void insert(Bits key) {
        for (std::size_t i = home(key);; i = (i + 1) & (slots.size() - 1)) {
            if (slots[i] == key) return;
            if (slots[i] == 0) {
                slots[i] = key;
                if (++used * 2 > slots.size()) grow();
                return;
            }
        }
    }
    // Starts loading the slot a key would go to, to insert it soon after.
    void prefetch(Bits key) const { __builtin_prefetch(&slots[home(key)], 1); }
    std::vector<Bits> sorted() const {
        std::vector<Bits> keys;
        keys.reserve(used);
        for (Bits k : slots)
            if (k != 0) keys.push_back(k);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    std::size_t home(Bits key) const { return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> (64 - bitsUsed)); }
    void grow() {
        std::vector<Bits> old(std::size_t{1} << ++bitsUsed, 0);
        old.swap(slots);
        used = 0;
        for (Bits k : old)
            if (k != 0) insert(k);
    }
    int bitsUsed = 16;
    std::size_t used = 0;
    std::vector<Bits> slots;
};

// The positions one ball up: every position with a jump into one of these.
// The set is far larger than the caches: keys are gathered in batches and
// their slots fetched together, so that the memory waits overlap.
std::vector<Bits> levelAbove(const std::vector<Bits>& level) {
    KeySet above;
    constexpr std::size_t batch = 192;
    std::array<Bits, batch + jumpCount> pending;
    std::size_t count = 0;
    const auto flush = [&] {
        for (std::size_t i = 0; i < count; ++i) above.prefetch(pending[i]);
        for (std::size_t i = 0; i < count; ++i) above.insert(pending[i]);
        count = 0;
    };
    for (Bits g : level) {
        for (int j = 1; j <= jumpCount; ++j) {
            const GridJump& jp = gridJumps[j];
            if ((g & jp.cells) == jp.landed) pending[count++] = smallestImage(g ^ jp.cells);
        }
        if (count >= batch) flush();
    }
    flush();
    return above.sorted();
}

// Writes the bit stream, lowest bit first.
class BitWriter {
public:
    void put(Bits value, int n) {
        reserve(n);
        if (n == 0) return;
        const std::size_t word = std::size_t(pos >> 6);
        const int off = int(pos & 63);
        words[word] |= value << off;
        if (off + n > 64) words[word + 1] |= value >> (64 - off);
        pos += std::uint64_t(n);
    }
    void zeros(std::uint64_t n) {
        reserve(n);
        pos += n;
    }
    std::uint64_t position() const { return pos; }
    // One spare word at the end, so that a reader may always load two.
    std::vector<Bits> finish() {
        words.resize(std::size_t(pos / 64 + 2), 0);
        return words;
    }

private:
    void reserve(std::uint64_t n) {
        const std::size_t need = std::size_t((pos + n) / 64 + 2);
        if (words.size() < need) words.resize(std::max(need, words.size() * 2), 0);
    }
    std::vector<Bits> words;
    std::uint64_t pos = 0;
};

class Encoder {
public:
    Encoder() { levels.fill(LevelEntry{}); }

    // One level, keys sorted; `go` says which of them GO's rules finish from.
    void addLevel(int balls, const std::vector<Bits>& keys, const std::vector<bool>& go) {
        std::vector<std::uint32_t> ranks(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) ranks[i] = rankOf(symmetry::packHoles(keys[i]));
        LevelEntry& e = levels[balls];
        e.count = std::uint32_t(keys.size());
        e.firstBlock = std::uint32_t(firstRank.size());
        e.firstIndex = std::uint32_t(index);
        e.riceBits = std::uint8_t(bestRiceBits(ranks));
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            if (i % blockKeys == 0) {
                firstRank.push_back(ranks[i]);
                if (stream.position() > UINT32_MAX) throw std::length_error("bit stream beyond 2^32 bits");
                bitOffset.push_back(std::uint32_t(stream.position()));
                continue;
            }
            const Bits d = ranks[i] - ranks[i - 1] - 1;  // ranks strictly grow
            stream.zeros(d >> e.riceBits);
            stream.put(1, 1);
            stream.put(d & ((Bits{1} << e.riceBits) - 1), e.riceBits);
        }
        for (std::size_t i = 0; i < go.size(); ++i, ++index) {
            if (goBits.size() <= index / 64) goBits.push_back(0);
            if (go[i]) goBits[index / 64] |= Bits{1} << (index % 64);
        }
    }

    std::vector<unsigned char> file(const SweepCounts& counts) {
        const std::vector<Bits> words = stream.finish();
        std::vector<unsigned char> payload;
        append(payload, levels.data(), sizeof(LevelEntry) * levels.size());
        appendPadded(payload, firstRank);
        appendPadded(payload, bitOffset);
        append(payload, words.data(), words.size() * sizeof(Bits));
        goBits.resize(std::size_t((index + 63) / 64), 0);
        append(payload, goBits.data(), goBits.size() * sizeof(Bits));

        FileHeader h = {};
        h.table.magic = fileMagic;
        h.table.version = formatVersion;
        h.positions = counts.positions;
        h.goPositions = counts.goPositions;
        h.ruleKept = counts.ruleKept;
        h.blocks = firstRank.size();
        h.streamWords = words.size();
        std::vector<Bits> payloadWords(payload.size() / sizeof(Bits));
        std::memcpy(payloadWords.data(), payload.data(), payload.size());
        sealTableHeader(h, payloadWords.data(), payloadWords.size());
        std::vector<unsigned char> out(sizeof h + payload.size());
        std::memcpy(out.data(), &h, sizeof h);
        std::memcpy(out.data() + sizeof h, payload.data(), payload.size());
        return out;
    }

private:
    // The parameter that makes the level's gaps shortest.
    static int bestRiceBits(const std::vector<std::uint32_t>& ranks) {
        int best = 0;
        std::uint64_t bestBits = UINT64_MAX;
        for (int r = 0; r < 32; ++r) {
            std::uint64_t bits = 0;
            for (std::size_t i = 1; i < ranks.size(); ++i)
                if (i % blockKeys != 0) bits += ((ranks[i] - ranks[i - 1] - 1) >> r) + 1 + std::uint64_t(r);
            if (bits < bestBits) bestBits = bits, best = r;
        }
        return best;
    }
    static void append(std::vector<unsigned char>& out, const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + size);
    }
    static void appendPadded(std::vector<unsigned char>& out, std::vector<std::uint32_t> v) {
        v.resize(paddedWords32(v.size()) * 2, 0);
        append(out, v.data(), v.size() * sizeof(std::uint32_t));
    }

    std::array<LevelEntry, levelCount> levels;
    std::vector<std::uint32_t> firstRank, bitOffset;
    BitWriter stream;
    std::vector<Bits> goBits;
    std::uint64_t index = 0;
};

}  // namespace

SweepCounts buildTableFile(std::vector<unsigned char>& file, int threads,
                           const std::function<void(const std::string&)>& progress) {
    SweepCounts counts;
    Encoder encoder;
    // Level 1: the one ball in the centre, winnable and kept by the rule.
    // GO cannot finish from it: the search reports no solution of no moves.
    std::vector<Bits> winnable = {smallestImage(gridBit(centreCell))};
    std::vector<Bits> kept = winnable;
    for (int balls = 1; balls <= holeCount && !winnable.empty(); ++balls) {
        // goFrom: the positions with a jump into `kept` one level down,
        // which is exactly where the search from them finds a solution.
        std::vector<Bits> goFrom;
        if (balls > 1) {
            std::vector<Bits> up;
            sideBySide(
                threads > 1, [&] { goFrom = levelAbove(kept); }, [&] { up = levelAbove(winnable); });
            winnable.swap(up);
            kept.clear();
            for (Bits g : goFrom)
                if (keepsClassRule(g)) kept.push_back(g);
        }
        std::vector<bool> go(winnable.size(), false);
        std::size_t matched = 0;
        for (std::size_t i = 0, k = 0; i < winnable.size() && k < goFrom.size(); ++i) {
            if (winnable[i] == goFrom[k]) {
                go[i] = true;
                ++k;
                ++matched;
            }
        }
        if (matched != goFrom.size()) throw std::logic_error("a position GO finishes from is not winnable");
        encoder.addLevel(balls, winnable, go);
        counts.positions += winnable.size();
        counts.goPositions += goFrom.size();
        counts.ruleKept += kept.size();
        counts.largestLevel = std::max<std::uint64_t>(counts.largestLevel, winnable.size());
        progress(std::to_string(balls) + " balls: " + std::to_string(winnable.size()) + " winnable, " +
                 std::to_string(goFrom.size()) + " GO finishes, " + std::to_string(kept.size()) + " keep the rule");
    }
    file = encoder.file(counts);
    return counts;
}

}  // namespace sol::winnable
