// One fuzz input for the loader of any of the three tables: its checksums
// made to fit (so that the checks behind them are reached), written to a
// file, loaded and, when accepted, looked up. Returns what went wrong, or
// an empty string. Shared by the bounded test and the libFuzzer target. A
// small well-formed table of each kind serves as the seed both start from;
// the tables of fewest moves, of best finishes and of practice positions
// are loaded against the seed of the table of winnable positions.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/board_symmetry.h"
#include "tables/best_finish_format.h"
#include "tables/best_finish_table.h"
#include "tables/fewest_format.h"
#include "tables/fewest_table.h"
#include "tables/practice_format.h"
#include "tables/practice_table.h"
#include "tables/winnable_format.h"
#include "tables/winnable_table.h"

namespace sol::test {

using TableFile = std::vector<unsigned char>;

// Up to `perLevel` keys of 1..4 balls on the first 16 holes, the smallest
// first (any keys do: the loader knows nothing of the game), each level
// one block, every gap written as a 1 and 31 plain bits. Every third
// position has its GO bit. `stored` gets the positions.
inline TableFile smallTableFile(std::vector<std::uint64_t>& stored, int perLevel = 40) {
    using namespace winnable;
    std::array<LevelEntry, levelCount> levels = {};
    std::vector<std::uint32_t> firstRank, offset;
    std::vector<std::uint64_t> stream(2, 0), go;
    std::uint64_t bits = 0, positions = 0, goCount = 0;
    const auto put = [&](std::uint64_t value, int n) {
        for (int i = 0; i < n; ++i, ++bits) {
            if (bits / 64 + 1 >= stream.size()) stream.push_back(0);  // a spare word stays at the end
            if ((value >> i) & 1) stream[bits / 64] |= std::uint64_t{1} << (bits % 64);
        }
    };
    stored.clear();
    for (int balls = 0; balls < levelCount; ++balls) {
        // An empty level starts where the next one would.
        LevelEntry& e = levels[std::size_t(balls)];
        e = {0, std::uint32_t(firstRank.size()), std::uint32_t(positions), 0, {}};
        if (balls < 1 || balls > 4) continue;
        // Ranks count keys with as many balls: the n-th key is the one of rank n.
        std::vector<std::uint32_t> ranks;
        for (std::uint64_t key = 1; int(ranks.size()) < perLevel && key < (std::uint64_t{1} << 16); ++key) {
            if (std::popcount(key) != balls) continue;
            // Keys are the holes of the smallest image: keep those only.
            std::uint64_t occ = 0;
            for (int c = 1, h = 0; c <= cellCount; ++c)
                if (isHole(c) && ((key >> h++) & 1)) occ |= std::uint64_t{1} << c;
            if (symmetry::canonicalKey(occ) != key) continue;
            ranks.push_back(rankOf(key));
            stored.push_back(occ);
        }
        if (ranks.empty()) continue;
        e.count = std::uint32_t(ranks.size());
        e.riceBits = 31;
        firstRank.push_back(ranks[0]);
        offset.push_back(std::uint32_t(bits));
        for (std::size_t i = 1; i < ranks.size(); ++i) {
            put(1, 1);
            put(ranks[i] - ranks[i - 1] - 1, 31);
        }
        for (std::size_t i = 0; i < ranks.size(); ++i, ++positions) {
            if (go.size() <= positions / 64) go.push_back(0);
            if (positions % 3 == 0) {
                go[positions / 64] |= std::uint64_t{1} << (positions % 64);
                ++goCount;
            }
        }
    }
    const std::size_t blocks = firstRank.size();
    firstRank.resize(paddedWords32(blocks) * 2, 0);
    offset.resize(firstRank.size(), 0);

    TableFile file(sizeof(FileHeader));
    const auto append = [&file](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        file.insert(file.end(), p, p + size);
    };
    append(levels.data(), sizeof levels);
    append(firstRank.data(), firstRank.size() * 4);
    append(offset.data(), offset.size() * 4);
    append(stream.data(), stream.size() * 8);
    append(go.data(), go.size() * 8);
    FileHeader h = {};
    h.table.magic = fileMagic;
    h.table.version = formatVersion;
    h.positions = positions;
    h.goPositions = goCount;
    h.blocks = blocks;
    h.streamWords = stream.size();
    std::vector<std::uint64_t> words((file.size() - sizeof h) / 8);
    std::memcpy(words.data(), file.data() + sizeof h, words.size() * 8);
    sealTableHeader(h, words.data(), words.size());
    std::memcpy(file.data(), &h, sizeof h);
    return file;
}

// A table of fewest moves for the small table of winnable positions: the
// position at index i needs 1 + (i * 7) % 16 moves above its ball count's
// base, which is the ball count itself.
inline TableFile smallFewestFile() {
    std::vector<std::uint64_t> stored;
    const TableFile winnableFile = smallTableFile(stored);
    winnable::FileHeader w;
    std::memcpy(&w, winnableFile.data(), sizeof w);
    fewest::FileHeader h = {};
    h.table.magic = fewest::fileMagic;
    h.table.version = fewest::formatVersion;
    h.positions = stored.size();
    h.winnableChecksum = w.table.payloadChecksum;
    std::vector<std::uint64_t> words(std::size_t(fewest::payloadWords(h.positions)), 0);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int balls = std::popcount(stored[i]), above = int(i * 7 % 16);
        h.base[std::size_t(balls)] = std::uint8_t(balls);
        words[i / 16] |= std::uint64_t(above) << (4 * (i % 16));
        ++h.atMoves[std::size_t(balls + above)];
    }
    sealTableHeader(h, words.data(), words.size());
    TableFile file(sizeof h + words.size() * 8);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, words.data(), words.size() * 8);
    return file;
}

// A table of best finishes for the small table of winnable positions,
// whose complements it holds: every fourth position finishes with one ball
// on the edge holes of code i / 4 % 16, the others with the fewest balls
// of place i % 3 of their ball count's list, 2, 5 and 9.
inline constexpr std::array<int, 3> smallFewestBalls = {2, 5, 9};
inline TableFile smallBestFinishFile() {
    std::vector<std::uint64_t> stored;
    const TableFile winnableFile = smallTableFile(stored);
    winnable::FileHeader w;
    std::memcpy(&w, winnableFile.data(), sizeof w);
    bestfinish::FileHeader h = {};
    h.table.magic = bestfinish::fileMagic;
    h.table.version = bestfinish::formatVersion;
    h.positions = stored.size();
    h.winnableChecksum = w.table.payloadChecksum;
    std::vector<std::uint64_t> words(std::size_t(bestfinish::payloadWords(h.positions)), 0);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int balls = holeCount - std::popcount(stored[i]);
        for (std::size_t k = 0; k < smallFewestBalls.size(); ++k)
            h.fewestBalls[std::size_t(balls)][k] = std::uint8_t(smallFewestBalls[k]);
        const int code = i % 4 == 0 ? int(i / 4 % 16) : bestfinish::oneBallCodes + int(i % 3);
        ++h.atBalls[std::size_t(code < bestfinish::oneBallCodes ? 1 : smallFewestBalls[i % 3])];
        words[i / bestfinish::codesPerWord] |= std::uint64_t(code)
                                               << (bestfinish::codeBits * (i % bestfinish::codesPerWord));
    }
    sealTableHeader(h, words.data(), words.size());
    TableFile file(sizeof h + words.size() * 8);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, words.data(), words.size() * 8);
    return file;
}

// A table of practice positions for the small table of winnable positions
// (the loader knows nothing of the game): the position at index i has
// level 1 + i % 5, listed by level, ball count and rank.
inline TableFile smallPracticeFile() {
    std::vector<std::uint64_t> stored;
    const TableFile winnableFile = smallTableFile(stored);
    winnable::FileHeader w;
    std::memcpy(&w, winnableFile.data(), sizeof w);
    practice::FileHeader h = {};
    h.table.magic = practice::fileMagic;
    h.table.version = practice::formatVersion;
    h.winnableChecksum = w.table.payloadChecksum;
    practice::LevelCounts counts = {};
    std::vector<std::uint32_t> ranks;
    for (int level = 1; level <= 5; ++level)
        for (int balls = 1; balls < practice::ballSlots; ++balls)
            // The seed stores each ball count's positions by rank.
            for (std::size_t i = 0; i < stored.size(); ++i)
                if (int(1 + i % 5) == level && std::popcount(stored[i]) == balls) {
                    ranks.push_back(winnable::rankOf(symmetry::plainKey(stored[i])));
                    ++counts[std::size_t(level)][std::size_t(balls)];
                    ++h.atLevel[std::size_t(level)];
                    ++h.positions;
                }
    std::vector<std::uint64_t> words(std::size_t(practice::payloadWords(h.positions)), 0);
    std::memcpy(words.data(), &counts, sizeof counts);
    std::memcpy(words.data() + practice::countWords, ranks.data(), ranks.size() * 4);
    sealTableHeader(h, words.data(), words.size());
    TableFile file(sizeof h + words.size() * 8);
    std::memcpy(file.data(), &h, sizeof h);
    std::memcpy(file.data() + sizeof h, words.data(), words.size() * 8);
    return file;
}

// The checksums over whatever payload words the input holds and over its
// header, when it holds one of `headerBytes`.
inline void resealTable(TableFile& file, std::size_t headerBytes) {
    if (file.size() < headerBytes) return;
    std::vector<std::uint64_t> words((file.size() - headerBytes) / 8);
    if (!words.empty()) std::memcpy(words.data(), file.data() + headerBytes, words.size() * 8);
    const std::uint64_t sum = checksumOf(words.data(), words.size());
    std::memcpy(file.data() + offsetof(TableHeader, payloadChecksum), &sum, sizeof sum);
    const std::uint64_t own = headerChecksumOf(file.data(), headerBytes);
    std::memcpy(file.data() + headerBytes - sizeof own, &own, sizeof own);
}

inline bool writeInput(const TableFile& input, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    return bool(out);
}

// Positions to look up: every one the seed stores and their neighbours by
// one ball, so that accepted tables are read all over.
inline std::vector<std::uint64_t> probePositions() {
    std::vector<std::uint64_t> stored, probes;
    (void)smallTableFile(stored);
    for (std::uint64_t occ : stored) {
        probes.push_back(occ);
        for (int c = 1; c <= cellCount; ++c)
            if (isHole(c)) probes.push_back(occ ^ (std::uint64_t{1} << c));
    }
    return probes;
}

inline std::string checkTableInput(TableFile input, const std::string& path, WinnableLoadError* outcome = nullptr) {
    resealTable(input, sizeof(winnable::FileHeader));
    if (!writeInput(input, path)) return "cannot write " + path;
    WinnableTable table;
    const WinnableLoadError e = table.load(path);
    if (outcome) *outcome = e;
    static const std::vector<std::uint64_t> probes = probePositions();
    if (e != WinnableLoadError::none) {
        if (table.loaded() || table.bytes() != 0 || table.positions() != 0) return "a refused table kept its data";
        for (std::uint64_t occ : probes)
            if (table.winnable(occ) || table.goCanFinish(occ)) return "a refused table answered";
        return {};
    }
    if (!table.loaded() || table.bytes() != input.size()) return "an accepted table is not the whole file";
    std::uint64_t sum = 0;
    for (int balls = 0; balls <= holeCount; ++balls) sum += table.levelSize(balls);
    if (sum != table.positions()) return "the levels do not add up to the positions";
    // Whatever the bits say, each look-up stays inside the file: the
    // sanitized twin and the fuzzer see to that.
    for (std::uint64_t occ : probes) (void)table.lookUp(occ);
    return {};
}

// The same for the table of fewest moves, loaded against the seed of the
// table of winnable positions written to `winnablePath`.
inline std::string checkFewestInput(TableFile input, const std::string& winnablePath, const std::string& path,
                                    FewestLoadError* outcome = nullptr) {
    resealTable(input, sizeof(fewest::FileHeader));
    if (!writeInput(input, path)) return "cannot write " + path;
    WinnableTable winnable;
    {
        std::vector<std::uint64_t> stored;
        if (!writeInput(smallTableFile(stored), winnablePath)) return "cannot write " + winnablePath;
    }
    if (winnable.load(winnablePath) != WinnableLoadError::none) return "the seed of winnable positions is refused";
    FewestTable table;
    const FewestLoadError e = table.load(path, winnable);
    if (outcome) *outcome = e;
    static const std::vector<std::uint64_t> probes = probePositions();
    if (e != FewestLoadError::none) {
        if (table.loaded() || table.bytes() != 0) return "a refused table kept its data";
        for (int m = 0; m <= fewest::mostMoves; ++m)
            if (table.positionsAt(m) != 0) return "a refused table kept its counts";
        for (std::uint64_t occ : probes)
            if (table.fewest(occ) != -1) return "a refused table answered";
        return {};
    }
    if (!table.loaded() || table.bytes() != input.size()) return "an accepted table is not the whole file";
    std::uint64_t sum = 0;
    for (int m = 0; m <= fewest::mostMoves; ++m) sum += table.positionsAt(m);
    if (sum != winnable.positions()) return "the counts by moves do not add up to the positions";
    // Each answer is the stored number over a base, and only for what the
    // table of winnable positions holds.
    for (std::uint64_t occ : probes) {
        const int n = table.fewest(occ);
        if (n < -1 || n > fewest::mostMoves + fewest::nibbleMax) return "an answer out of range";
        if ((n >= 0) != winnable.winnable(occ)) return "an answer for a position that is not winnable";
    }
    return {};
}

// The same for the table of best finishes, loaded against the seed of the
// table of winnable positions written to `winnablePath`; it is asked about
// the complements of the probes.
inline std::string checkBestFinishInput(TableFile input, const std::string& winnablePath, const std::string& path,
                                        BestFinishLoadError* outcome = nullptr) {
    resealTable(input, sizeof(bestfinish::FileHeader));
    if (!writeInput(input, path)) return "cannot write " + path;
    WinnableTable winnable;
    {
        std::vector<std::uint64_t> stored;
        if (!writeInput(smallTableFile(stored), winnablePath)) return "cannot write " + winnablePath;
    }
    if (winnable.load(winnablePath) != WinnableLoadError::none) return "the seed of winnable positions is refused";
    BestFinishTable table;
    const BestFinishLoadError e = table.load(path, winnable);
    if (outcome) *outcome = e;
    static const std::vector<std::uint64_t> probes = [] {
        std::vector<std::uint64_t> complements = probePositions();
        for (std::uint64_t& occ : complements) occ = holeBits & ~occ;
        return complements;
    }();
    if (e != BestFinishLoadError::none) {
        if (table.loaded() || table.bytes() != 0) return "a refused table kept its data";
        for (int b = 0; b <= holeCount; ++b)
            if (table.positionsAt(b) != 0) return "a refused table kept its counts";
        for (std::uint64_t occ : probes)
            if (table.holds(occ) || table.lookUp(occ).known) return "a refused table answered";
        return {};
    }
    if (!table.loaded() || table.bytes() != input.size()) return "an accepted table is not the whole file";
    std::uint64_t sum = 0;
    for (int b = 0; b <= holeCount; ++b) sum += table.positionsAt(b);
    if (sum != winnable.positions()) return "the counts by balls do not add up to the positions";
    // Each answer names a number of balls the position can come down to,
    // holes only for one ball, and only for what the table holds.
    for (std::uint64_t occ : probes) {
        const BestFinish best = table.lookUp(occ);
        if (best.known != table.holds(occ)) return "an answer for a position the table does not hold";
        if (!best.known) continue;
        if (best.balls < 1 || best.balls > std::popcount(occ)) return "an answer out of range";
        if ((best.holes & ~holeBits) != 0 || (best.balls != 1 && best.holes != 0)) return "holes where none can be";
    }
    return {};
}

// The same for the table of practice positions, loaded against the seed of
// the table of winnable positions written to `winnablePath`.
inline std::string checkPracticeInput(TableFile input, const std::string& winnablePath, const std::string& path,
                                      PracticeLoadError* outcome = nullptr) {
    resealTable(input, sizeof(practice::FileHeader));
    if (!writeInput(input, path)) return "cannot write " + path;
    WinnableTable winnable;
    {
        std::vector<std::uint64_t> stored;
        if (!writeInput(smallTableFile(stored), winnablePath)) return "cannot write " + winnablePath;
    }
    if (winnable.load(winnablePath) != WinnableLoadError::none) return "the seed of winnable positions is refused";
    PracticeTable table;
    const PracticeLoadError e = table.load(path, winnable);
    if (outcome) *outcome = e;
    if (e != PracticeLoadError::none) {
        if (table.loaded() || table.bytes() != 0 || table.positions() != 0) return "a refused table kept its data";
        for (int level = -1; level <= practice::levelSlots; ++level)
            if (table.positionsAt(level) != 0 || table.positionAt(level, 0) != 0) return "a refused table answered";
        return {};
    }
    if (!table.loaded() || table.bytes() != input.size()) return "an accepted table is not the whole file";
    // Every position of every level is read: a set of holes with the ball
    // count its group says, and the level's positions add up.
    std::uint64_t sum = 0;
    for (int level = 0; level < practice::levelSlots; ++level) {
        for (std::uint64_t i = 0; i < table.positionsAt(level); ++i) {
            const std::uint64_t occ = table.positionAt(level, i);
            if (occ == 0 || (occ & ~holeBits) != 0) return "a position off the holes";
        }
        if (table.positionAt(level, table.positionsAt(level)) != 0) return "a position past a level's end";
        sum += table.positionsAt(level);
    }
    if (sum != table.positions()) return "the levels do not add up to the positions";
    return {};
}

}  // namespace sol::test
